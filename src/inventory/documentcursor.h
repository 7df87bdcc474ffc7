#pragma once

#include <QList>
#include <functional>

#include "inventory/documentstore.h"

namespace servora {

// The rows of a document list window and its cursor, shared with the edit window it opens:
// the edit window walks it ("&P.上一张" / "&N.下一张") and reloads it after a save.
class DocumentListCursor {
public:
    using Loader = std::function<QList<StockDocumentRow>()>;
    explicit DocumentListCursor(Loader loader) : loader_(std::move(loader)) {}

    // Reads the rows again and keeps the cursor on `documentId` when it is still listed
    // (else on the first row). Throws DbError.
    void reload(int documentId = 0);
    const QList<StockDocumentRow>& rows() const { return rows_; }
    int current() const { return current_; }
    void setCurrent(int index) { current_ = rows_.isEmpty() ? -1 : qBound(0, index, int(rows_.size()) - 1); }
    const StockDocumentRow* currentRow() const {
        return current_ >= 0 && current_ < rows_.size() ? &rows_.at(current_) : nullptr;
    }
    // Moves one row on (newest first: "next" is an older document). False, and no move,
    // past either end.
    bool next();
    bool prior();
    bool atStart() const { return current_ <= 0; }

private:
    Loader loader_;
    QList<StockDocumentRow> rows_;
    int current_ = -1;
};

}  // namespace servora
