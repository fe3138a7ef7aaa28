#pragma once

#include <QObject>
#include <vector>

class QAction;
class QMdiArea;
class QMenu;

// The list of open document windows at the foot of the Window menu: a separator, then one
// checkable entry per window in the order they were opened ("&1 title" ... for the first nine),
// the active one checked. Choosing an entry activates its window.
class WindowListMenu : public QObject {
    Q_OBJECT
public:
    WindowListMenu(QMdiArea* area, QObject* parent);

    // Replaces the entries this list put into `menu` by those of the windows open now.
    void Fill(QMenu* menu);

private:
    void Clear(QMenu* menu);

    QMdiArea* m_area;
    std::vector<QAction*> m_entries;
};
