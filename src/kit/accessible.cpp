/*
 * Gives the kit's combo boxes and value labels accessibility interfaces of their own, through a
 * factory that Qt consults when it builds an object's interface. The factory answers for every
 * ListBox, and for a label only when readsAsValue has marked it with the kValueLabel property. For
 * any other object it returns null, so Qt uses its own interfaces.
 */
#include "accessible.h"

#include "boxes.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace pratelia::kit {

namespace {

// The dynamic property that marks a label as one showing a value.
const char kValueLabel[] = "prateliaValueLabel";

class ComboBoxInterface : public QAccessibleWidget {
public:
    explicit ComboBoxInterface(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return box()->currentText();
        return QAccessibleWidget::text(t); // the name: the caption, the box's buddy
    }
    QStringList actionNames() const override
    {
        // Adds the show-menu action, which doAction answers by opening the popup.
        return QAccessibleWidget::actionNames() << showMenuAction();
    }
    void doAction(const QString &action) override
    {
        if (action == showMenuAction())
            box()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }
};

class ValueLabelInterface : public QAccessibleWidget {
public:
    explicit ValueLabelInterface(QLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return static_cast<QLabel *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // A value label is reported read-only, since its value cannot be edited.
        s.readOnly = true;
        return s;
    }
};

QAccessibleInterface *kitInterface(const QString &, QObject *object)
{
    // ListBox is tested first, so ChoiceBox, which derives from it, gets the same interface.
    if (auto *box = qobject_cast<ListBox *>(object))
        return new ComboBoxInterface(box);
    if (auto *label = qobject_cast<QLabel *>(object); label && label->property(kValueLabel).toBool())
        return new ValueLabelInterface(label);
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    // The static guard makes repeated calls from every ListBox and every marked label install the
    // factory only once.
    static const bool installed = [] {
        QAccessible::installFactory(kitInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

void readsAsValue(QLabel *label, const QString &name)
{
    // Installs the factory itself, so a label marked before any ListBox is built still gets its
    // interface.
    installAccessibleInterfaces();
    label->setProperty(kValueLabel, true);
    label->setAccessibleName(name);
}

} // namespace pratelia::kit
