#pragma once

#include <xlsxwriter.h>

#include <QString>

namespace servora {

// A libxlsxwriter workbook that is closed on every way out; close() reports the write's
// outcome. Header only: its users link libxlsxwriter themselves.
class XlsxWorkbook {
public:
    explicit XlsxWorkbook(const QString& path) : book_(workbook_new(path.toUtf8().constData())) {}
    ~XlsxWorkbook() {
        if (book_) workbook_close(book_);
    }
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;
    lxw_workbook* get() const { return book_; }
    lxw_error close() {
        lxw_workbook* book = book_;
        book_ = nullptr;
        return workbook_close(book);
    }

private:
    lxw_workbook* book_;
};

}  // namespace servora
