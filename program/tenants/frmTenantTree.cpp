// The tenant tree, Jump To and the Tenant Finder.
#include "program/tenants/frmTenant.h"

#include "program/tenants/TenantScreenRules.h"
#include "program/tenants/TenantStore.h"
#include "program/properties/PropertyStore.h"

#include "common/DialogService.h"
#include "common/Messengers.h"
#include "platform/ui/FormKit.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTreeWidget>
#include "platform/ui/WaitCursor.h"

namespace tenants {

namespace {

constexpr int KeyRole = Qt::UserRole;
// Set once a node's children have been read. An absent mark reads as false, and a node found to
// have no children is marked too, so it is not read again.
constexpr int FilledRole = Qt::UserRole + 1;

TenantTreeKey keyOf(const QTreeWidgetItem *node)
{
    return node ? TenantTreeKey::parse(node->data(0, KeyRole).toString()) : TenantTreeKey();
}

// Sees only the direct children already built, so the parent has to go through fillChildren first.
QTreeWidgetItem *childWithKey(QTreeWidgetItem *parent, const QString &key)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->data(0, KeyRole).toString() == key)
            return parent->child(i);
    }
    return nullptr;
}

void collapseAll(QTreeWidget *tree)
{
    // Collapsing leaves the children and their filled marks in place, so reopening a node reads
    // nothing again.
    tree->collapseAll();
}

}

void frmTenant::Get_TreeviewTenant(int showPast)
{
    Q_UNUSED(showPast);
    m_tvwTenant->clear();
    if (!m_context.connection)
        return;
    QVector<properties::TreeRow> rows;
    if (!properties::readPropertyTree(*m_context.connection, false, &rows)) {
        ErrorADO(*m_context.connection, QStringLiteral("frmTenant.Get_TreeviewTenant"));
        return;
    }
    // Units and tenancies are read when their node opens: a large company's tree opens at once.
    const QIcon icon = m_context.treeImages.value(PropertyImage - 1);
    QList<QTreeWidgetItem *> nodes;
    nodes.reserve(rows.size());
    for (const properties::TreeRow &row : rows) {
        auto *node = new QTreeWidgetItem({properties::propertyCaption(row.number, row.name)});
        node->setData(0, KeyRole, TenantTreeKey{QLatin1Char('P'), row.id, 0}.text());
        node->setIcon(0, icon);
        // Draws the expand arrow although the node has no children yet; without it the user could
        // not open the node and so trigger the read.
        node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        nodes.append(node);
    }
    m_tvwTenant->addTopLevelItems(nodes);
}

// Reads one level below the node: units under a property, tenancies under a unit. A failed read
// returns before the filled mark is set, so the next opening tries again.
void frmTenant::fillChildren(QTreeWidgetItem *node)
{
    if (!node || node->data(0, FilledRole).toBool() || !m_context.connection)
        return;
    data::Connection &c = *m_context.connection;
    const TenantTreeKey key = keyOf(node);
    QList<QTreeWidgetItem *> children;
    if (key.kind == QLatin1Char('P')) {
        QVector<properties::TreeRow> units;
        if (!properties::readPropertyUnits(c, key.id, false, &units)) {
            ErrorADO(c, QStringLiteral("frmTenant.Get_TreeviewTenant"));
            return;
        }
        const QIcon icon = m_context.treeImages.value(UnitImage - 1);
        for (const properties::TreeRow &row : units) {
            auto *child = new QTreeWidgetItem({row.number});
            child->setData(0, KeyRole, TenantTreeKey{QLatin1Char('U'), row.id, 0}.text());
            child->setIcon(0, icon);
            child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            children.append(child);
        }
    } else if (key.kind == QLatin1Char('U')) {
        QVector<TenancyNode> tenancies;
        // Show Past is read when the unit opens. A unit that is already filled keeps its rows
        // until Get_TreeviewTenant rebuilds the tree.
        if (!readUnitTenancies(c, key.id, m_chkShowPast->isChecked(), &tenancies)) {
            ErrorADO(c, QStringLiteral("frmTenant.Get_TreeviewTenant"));
            return;
        }
        for (const TenancyNode &row : tenancies) {
            auto *child = new QTreeWidgetItem({tenancyNodeText(row)});
            // The key holds tenant and unit together, so one tenant under two units gives two
            // different keys.
            child->setData(0, KeyRole, TenantTreeKey{QLatin1Char('T'), row.tenantId, row.unitId}.text());
            child->setIcon(0, m_context.treeImages.value(tenancyImage(row.status) - 1));
            children.append(child);
        }
    } else {
        return;
    }
    node->setData(0, FilledRole, true);
    node->addChildren(children);
    // With the children known, the arrow stays only where there are some.
    node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

// Finds a node by filling just the path to it. The property comes separately because neither a
// unit key nor a tenancy key holds it. For tenant 12 in unit 5 of property 3, it finds property 3,
// fills it, finds unit 5, fills that and looks for the tenancy. A step that finds nothing gives
// null.
QTreeWidgetItem *frmTenant::revealNode(const TenantTreeKey &key, qint32 propertyId)
{
    const QString propertyKey = TenantTreeKey{QLatin1Char('P'), propertyId, 0}.text();
    QTreeWidgetItem *property = nullptr;
    for (int i = 0; i < m_tvwTenant->topLevelItemCount() && !property; ++i) {
        if (m_tvwTenant->topLevelItem(i)->data(0, KeyRole).toString() == propertyKey)
            property = m_tvwTenant->topLevelItem(i);
    }
    if (!property || key.kind == QLatin1Char('P'))
        return property;
    fillChildren(property);
    // A tenancy key has its unit in unitId, while a unit key has it in id.
    const qint32 unitId = key.isTenancy() ? key.unitId : key.id;
    QTreeWidgetItem *unit = childWithKey(property, TenantTreeKey{QLatin1Char('U'), unitId, 0}.text());
    if (!unit || !key.isTenancy())
        return unit;
    fillChildren(unit);
    return childWithKey(unit, key.text());
}

void frmTenant::selectTenancy(qint32 tenantId, qint32 unitId, qint32 propertyId)
{
    QTreeWidgetItem *node = revealNode(TenantTreeKey{QLatin1Char('T'), tenantId, unitId}, propertyId);
    // Selecting from code must not raise the tree's signals as a user's click would.
    const QSignalBlocker quiet(m_tvwTenant);
    if (!node) {
        // Without a node to show, the highlight is cleared rather than left on another tenancy.
        m_tvwTenant->setCurrentItem(nullptr);
        return;
    }
    m_tvwTenant->setCurrentItem(node);
    m_tvwTenant->scrollToItem(node);
}

// The rebuild destroys every node and with it the selection, so the shown tenancy is looked up
// again afterwards by its IDs.
void frmTenant::Update_TreeDisplay()
{
    m_lblTenant->setText(headingText());
    Get_TreeviewTenant(m_chkShowPast->isChecked() ? 1 : 0);
    if (m_Tenant.Tenant_ID > 0)
        selectTenancy(m_Tenant.Tenant_ID, m_Tenant.Unit_ID, m_Tenant.Property_ID);
}

void frmTenant::tvwTenant_NodeClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // A refused or failed save keeps the shown tenancy.
    if (isChanged() && !askToSave(false))
        return;
    const TenantTreeKey key = keyOf(node);
    if (!key.isTenancy())
        return;
    loadNode(key);
}

void frmTenant::loadNode(const TenantTreeKey &key)
{
    // The commands go off before the load, not after it, so the load has the last word on them.
    setCommand(QStringLiteral("mnuTenantSub3"), false);
    setCommand(QStringLiteral("mnuTenantSub7"), false);
    setCommand(QStringLiteral("mnuTenantSub8"), false);
    Get_TenantInfo(key.id, key.unitId);
    m_lngNodeTenantID = key.id;
}

void frmTenant::jumpTo()
{
    const QString typed = m_txtJumpTo->text().trimmed();
    // Only tenancy nodes carry a tenancy to load; a blank entry, which every node holds, does nothing.
    if (typed.isEmpty() || !m_context.connection)
        return;
    collapseAll(m_tvwTenant);
    TenancyNode row;
    bool found = false;
    // A false return is a failed read; a search that ran but matched nothing returns true and
    // leaves found false.
    if (!findTenancyNode(*m_context.connection, typed, m_chkShowPast->isChecked(), &row, &found)) {
        ErrorADO(*m_context.connection, QStringLiteral("frmTenant.txtJumpTo_KeyPress"));
        return;
    }
    if (!found) {
        Dialogs::message(texts::jumpNotFound(), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, texts::NotFoundTitle, 1, this);
        return;
    }
    // Asked only once a match exists, so a mistyped entry never raises the save question.
    if (isChanged() && !askToSave(false))
        return;
    selectTenancy(row.tenantId, row.unitId, row.propertyId);
    m_txtJumpTo->setText(typed.toUpper());
    loadNode(TenantTreeKey{QLatin1Char('T'), row.tenantId, row.unitId});
}

void frmTenant::qvbSearch_Click()
{
    if (!m_context.findTenant)
        return;
    std::pair<qint32, qint32> chosen;
    {
        WaitCursor wait;
        // The inner block ends the wait cursor before the save question can appear.
        chosen = m_context.findTenant(this, m_chkShowPast->isChecked());
    }
    collapseAll(m_tvwTenant);
    if (chosen.first > 0) {
        if (isChanged() && !askToSave(false))
            return;
        // The choice is loaded by its IDs, whether or not the tree shows its node.
        loadNode(TenantTreeKey{QLatin1Char('T'), chosen.first, chosen.second});
        // Only when the load really brought in the chosen tenant does Property_ID belong to it and
        // can lead to its node.
        if (m_Tenant.Tenant_ID == chosen.first) {
            selectTenancy(chosen.first, chosen.second, m_Tenant.Property_ID);
            m_txtJumpTo->setText(m_Tenant.TenantNumber);
        }
    }
    activateWindow();
}

void frmTenant::qvbCollapse_Click()
{
    collapseAll(m_tvwTenant);
}

void frmTenant::qvbExpand_Click()
{
    QTreeWidgetItem *node = m_tvwTenant->currentItem();
    // The current item can remain current after it is deselected, so both are checked.
    if (!node || !node->isSelected())
        return;
    // The node and its whole subtree, read as it opens.
    QList<QTreeWidgetItem *> pending = {node};
    // Works level by level through a queue. Each node is filled before its children are counted,
    // or unopened ones would be missed. A property with 3 units of 2 tenancies each takes 10
    // rounds but at most 4 reads, since tenancies read nothing.
    while (!pending.isEmpty()) {
        QTreeWidgetItem *next = pending.takeFirst();
        fillChildren(next);
        next->setExpanded(true);
        for (int i = 0; i < next->childCount(); ++i)
            pending.append(next->child(i));
    }
}

}
