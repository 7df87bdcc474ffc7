#include <QCoreApplication>
#include <QTextStream>

#include "admin/admincommand.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int code = servora::admin::RunAdmin(app.arguments().mid(1),
                                              QCoreApplication::applicationDirPath(), out, err);
    out.flush();
    err.flush();
    return code;
}
