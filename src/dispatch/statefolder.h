#pragma once

#include <QString>

namespace servora {

// What is wrong with the folder the print point keeps its journal of printed, unmarked
// tickets in, in words for the status bar and doctor ("出品记录文件夹 /x 不存在"); empty
// when a file can be written there. Tries a small file of its own, removed at once. With
// `create` a missing folder is made first, as the journal would.
QString StateFolderProblem(const QString& folder, bool create = false);

}  // namespace servora
