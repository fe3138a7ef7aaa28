#pragma once

// How a test reaches the rows of "Quillet - Browse": through its view's model, as the view
// shows them (the filter's rows alone).
#include <QAbstractItemModel>
#include <QTreeView>
#include <string>

#include "transfer/RemoteBrowserDialog.h"

// The first row shown whose name is exactly `name`, or an invalid index.
inline QModelIndex RowNamed(const RemoteBrowserDialog& browse, const std::string& name)
{
    const QAbstractItemModel* model = browse.Rows()->model();
    const QModelIndexList found = model->match(model->index(0, 0), Qt::DisplayRole,
        QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())), 1, Qt::MatchExactly);
    return found.isEmpty() ? QModelIndex() : found.first();
}

// The text a row shows in a column (0 Name, 1 Kind, 2 Size, 3 Date).
inline QString RowText(const QModelIndex& row, int column)
{
    return row.siblingAtColumn(column).data().toString();
}

inline int ShownRows(const RemoteBrowserDialog& browse)
{
    return browse.Rows()->model()->rowCount();
}
