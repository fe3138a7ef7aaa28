#include "ui/FieldNames.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {
// Qt names a combo box by its current text on Linux and leaves the label to a relation, so a
// screen reader announces "localhost" for the machine box. Here a box is named by its
// accessible name or its label, and only a box with neither by its text, as Qt does; its
// value, children and popup action stay as Qt's own.
class NamedComboBox : public QAccessibleWidget {
public:
    explicit NamedComboBox(QComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    { }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return Box()->currentText();
        const QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty())
            return Box()->currentText();
        return text;
    }

    int childCount() const override { return Box()->isEditable() ? 2 : 1; }

    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(Box()->view());
        if (index == 1 && Box()->isEditable())
            return QAccessible::queryAccessibleInterface(Box()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (Box()->view() && child->object() == Box()->view())
            return 0;
        if (Box()->isEditable() && child->object() == Box()->lineEdit())
            return 1;
        return -1;
    }

    QStringList actionNames() const override
    {
        return QStringList { showMenuAction() } + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action != showMenuAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (Box()->view()->isVisible())
            Box()->hidePopup();
        else
            Box()->showPopup();
    }

private:
    QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* NamedComboBoxFactory(const QString& className, QObject* object)
{
    auto* box = qobject_cast<QComboBox*>(object);
    if (className != QLatin1String("QComboBox") || !box)
        return nullptr;
    return new NamedComboBox(box);
}

} // namespace

void AnnounceComboBoxesByName()
{
    static const bool installed = [] {
        QAccessible::installFactory(NamedComboBoxFactory);
        return true;
    }();
    (void)installed;
}

QString WithoutMnemonic(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

void NameByLabel(QLabel& label, QWidget& field)
{
    label.setBuddy(&field);
    QString name = WithoutMnemonic(label.text()).trimmed();
    // "Find what:" is announced as "Find what"; the reader says the role after the name.
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    if (qobject_cast<QComboBox*>(&field))
        AnnounceComboBoxesByName();
    field.setAccessibleName(name);
}

void NameByOwnText(QWidget& control, const QString& text)
{
    if (qobject_cast<QComboBox*>(&control))
        AnnounceComboBoxesByName();
    control.setAccessibleName(WithoutMnemonic(text));
}
