/*
 * Reloads the shared rows through the loader and steps the cursor one row at a time, stopping at
 * both ends.
 */
#include "inventory/documentcursor.h"

namespace servora {

void DocumentListCursor::reload(int documentId) {
    rows_ = loader_();
    // -1 marks an empty list; otherwise a row whose DJ_ID matches overrides the 0.
    current_ = rows_.isEmpty() ? -1 : 0;
    for (qsizetype i = 0; i < rows_.size(); ++i)
        if (rows_.at(i).DJ_ID == documentId) current_ = static_cast<int>(i);
}

bool DocumentListCursor::next() {
    if (current_ + 1 >= rows_.size()) return false;
    ++current_;
    return true;
}

bool DocumentListCursor::prior() {
    if (current_ <= 0) return false;
    --current_;
    return true;
}

}  // namespace servora
