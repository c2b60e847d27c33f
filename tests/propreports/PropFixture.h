/*
 * Builds test data for property and unit reports on top of the rent report fixture, and gives
 * tests a way to read a printed report back. The constructor only passes the backend on; fill()
 * writes the rows, starting with those that others refer to, and loads the company defaults last.
 * It keeps the ids it gets in members, so that a test can name a row. On the output side,
 * dumpLayout() makes a small layout to print with, and detailRows() reads the file named by
 * modReport::m_strExportFile, so it has to come after an export in XML.
 */
#pragma once

#include "tests/rentreports/RentFixture.h"

#include "common/DisplayHelpers.h"
#include "platform/accounting/LedgerStore.h"

#include <QSqlQuery>
#include <QXmlStreamReader>

// A company of two properties for the property and unit reports:
//   1040 "Maple Court" (active, address 120 King St N, Waterloo, Ontario; accounts 4000-100 rent
//     (the ledger's "Rent Revenue"), "  4100-100 " maintenance ("Maintenance Recoveries"),
//     "1000 OR ACCTID > 0" bad debt, "---" misc, 4600-100 other 1 (unknown to the ledger), blanks
//     other 2; assessed 250,000.00 on 2020-06-30; takeover 12/31/1899):
//     unit 101 floor 0 vacant, rent 850.00, P scale 25.00; 102 floor Null occupied by T002 Ben Lee
//     (phone blank mask, moved in 2021-06-01, 900.00); 201 floor 1 offered; 301 status 5;
//     assets " Boiler " 12,000.50 and "Fence" of no value; optional fields Heating (a list of
//     Area rows: the active row "NTH"/"North"), Storeys (number " 3 "), Inspected (yes/no,
//     ticked), Retired (a list value pointing at an inactive row); unit 101 has "Parking" P-12.
//   2000 "Elm / Oak Cottage" (inactive, a "/" in its name, Null assessed value, asset "Shed"
//     300.00): unit E1 deleted (status 3), a past tenancy of T003 Cy Dunn (moved out 2023-05-31,
//     reason 15 "Private Rental") and a cancelled one of T004 Osei, Null first name, reason 19.
struct PropFixture : RentFixture
{
    // Unit ids, 0 until fill() has run. The property ids, maple and elm, are members of the base
    // fixture.
    int u101 = 0, u102 = 0, u201 = 0, u301 = 0, uE1 = 0;
    // Ids of two Area options, one active and one inactive. fill() also writes them as text into
    // optional field values.
    int north = 0, retired = 0;

    explicit PropFixture(const QString &backend) : RentFixture(backend) {}

    // The caller names the columns, so a property can leave out what another sets: elm is inserted
    // without an address, an area or accounts.
    int propertyRow(const QVariantMap &values) { return dbtest::insertRow(database.connection(), QStringLiteral("Property"), values); }

    // Money goes in as a whole number of ten-thousandths: a rent of 8500000 is 850.00. The floor
    // is a variant so that it can be Null, as for unit 102. The number is stored as given, outer
    // blanks included.
    int unitRow(int property, const QString &number, int status, const QVariant &floor, qint64 rent, int order)
    {
        // Only number 101 gets a P scale, 250000 or 25.00, and the others get 0. The comparison
        // trims because fill() passes that number with a blank on each side.
        return dbtest::insertRow(database.connection(), QStringLiteral("Unit"),
                                 {{QStringLiteral("UnitNumber"), number}, {QStringLiteral("Property_ID"), property},
                                  {QStringLiteral("Status"), status}, {QStringLiteral("Floor"), floor},
                                  {QStringLiteral("Rent"), rent}, {QStringLiteral("UOrder"), order},
                                  {QStringLiteral("PScale"), number.trimmed() == QLatin1String("101") ? 250000 : 0}});
    }

    // Defines an optional field and returns its id, which value() needs. In fill() a table of 0
    // goes with fields valued on a property and 1 with the field valued on a unit. The optList is
    // 7 for the two fields that pick an Area row and -1 for the rest.
    int field(const QString &fieldName, int fieldType, int dataType, int optList, int table, int order)
    {
        return dbtest::insertRow(database.connection(), QStringLiteral("OptionalFields"),
                                 {{QStringLiteral("Name"), fieldName}, {QStringLiteral("FieldType"), fieldType},
                                  {QStringLiteral("DataType"), dataType}, {QStringLiteral("optList"), optList},
                                  {QStringLiteral("TableFrom"), table}, {QStringLiteral("optOrder"), order}});
    }

    // The table and the owner column have to match: PropertyOptionalFields goes with Property_ID,
    // UnitOptionalFields with Unit_ID. Both halves of a value are written whatever the type of the
    // field: a yes/no number and a text. Parking uses both, with 1 and P-12.
    void value(const QString &table, const QString &owner, int ownerId, int fieldId, int yesNo, const QString &data)
    {
        dbtest::insertRow(database.connection(), table,
                          {{QStringLiteral("OptionalFields_ID"), fieldId}, {owner, ownerId},
                           {QStringLiteral("FieldData1"), yesNo}, {QStringLiteral("FieldData2"), data}});
    }

    // Adds a tenancy as linked rows: a contact, an applicant for that contact, a tenant, and a
    // TenantUnit row that joins tenant, applicant and unit. The last insert needs the ids from the
    // earlier ones, so the order is fixed. The variant parameters are those that may be Null. The
    // result is the id of the tenant, not of the TenantUnit row.
    int person(int unit, const QString &number, const QVariant &last, const QVariant &first, const QVariant &phone,
               int status, qint64 rentRaw, const QDate &moveIn, const QVariant &moveOut, int reason,
               const QVariant &detail)
    {
        using namespace dbtest;
        data::Connection &c = database.connection();
        const int contactId = insertRow(c, QStringLiteral("Contact"), {{QStringLiteral("LastName"), last},
                                                                      {QStringLiteral("FirstName"), first},
                                                                      {QStringLiteral("Phone1"), phone}});
        // The applicant number is derived from the tenant number: T002 gives A-T002.
        const int appl = applicant(c, QStringLiteral("A-") + number, contactId);
        const int id = tenant(c, number);
        // StartDate and MoveIn get the same day, so this data can't show which of the two a report
        // reads.
        insertRow(c, QStringLiteral("TenantUnit"),
                  {{QStringLiteral("Tenant_ID"), id}, {QStringLiteral("Unit_ID"), unit},
                   {QStringLiteral("Applicant_ID"), appl}, {QStringLiteral("Status"), status},
                   {QStringLiteral("Rent"), rentRaw}, {QStringLiteral("StartDate"), moveIn},
                   {QStringLiteral("MoveIn"), moveIn}, {QStringLiteral("MoveOut"), moveOut},
                   {QStringLiteral("MOReason"), reason}, {QStringLiteral("MODetail"), detail}});
        return id;
    }

    // Inserts run from the referenced rows to the referring ones: options, address, properties,
    // units, tenancies, then assets and optional fields. A step moved ahead of the one that
    // supplies its id would store 0 or not compile.
    bool fill()
    {
        using namespace dbtest;
        data::Connection &c = database.connection();
        const int waterloo = optionRow(c, QStringLiteral("City"), QStringLiteral("WAT"), QStringLiteral("Waterloo"));
        const int ontario = optionRow(c, QStringLiteral("Province"), QStringLiteral("ON"), QStringLiteral("Ontario"));
        const int oneBed = optionRow(c, QStringLiteral("UnitType"), QStringLiteral("1BR"), QStringLiteral("One bedroom"));
        const int rgi = optionRow(c, QStringLiteral("RentalType"), QStringLiteral("RGI"), QStringLiteral("Geared to income"));
        north = optionRow(c, QStringLiteral("Area"), QStringLiteral("NTH"), QStringLiteral("North"));
        // The last argument makes this option inactive, while its id stays valid for the Retired
        // field to point at.
        retired = optionRow(c, QStringLiteral("Area"), QStringLiteral("OLD"), QStringLiteral("Old town"), false);
        const int home = address(c, QStringLiteral("120 King St N"), waterloo, ontario, QStringLiteral("N2J 2Y2"));
        // These settings have to be in the table before Load_Defaults() runs at the end. Date
        // option 4 is the one shown() matches.
        run(QStringLiteral("UPDATE [Defaults] SET [G_DateFormat] = 4, [G_Option] = 0, [B_OA1Name] = 'Laundry', "
                           "[B_OA2Name] = 'Parking' WHERE [ID] = 1"));
        // The blanks around the number and the maintenance account are deliberate test data. The
        // assessed value of 2500000000 is 250,000.00 in ten-thousandths, too large for a 32-bit
        // int, hence the qint64.
        maple = propertyRow({{QStringLiteral("Number"), QStringLiteral("  1040 ")}, {QStringLiteral("Name"), QStringLiteral("Maple Court")},
                             {QStringLiteral("Address_ID"), home}, {QStringLiteral("Active"), 1}, {QStringLiteral("Area_ID"), north},
                             {QStringLiteral("AssessedValue"), qint64(2500000000)},
                             {QStringLiteral("AssessDate"), at(2020, 6, 30)}, {QStringLiteral("TakeoverDate"), at(1899, 12, 31)},
                             {QStringLiteral("Floors"), 3},
                             {QStringLiteral("AccRent"), QStringLiteral("4000-100")},
                             {QStringLiteral("AccMaint"), QStringLiteral("  4100-100 ")},
                             {QStringLiteral("AccBadDebt"), QStringLiteral("1000 OR ACCTID > 0")},
                             {QStringLiteral("AccMisc"), QStringLiteral("---")},
                             {QStringLiteral("AccOther1"), QStringLiteral("4600-100")},
                             {QStringLiteral("AccOther2"), QStringLiteral("   ")}});
        // The empty variant stores Null, so this property has no assessed value at all, which
        // differs from an assessed value of 0.
        elm = propertyRow({{QStringLiteral("Number"), QStringLiteral("2000")}, {QStringLiteral("Name"), QStringLiteral("Elm / Oak Cottage")},
                           {QStringLiteral("Active"), 0}, {QStringLiteral("AssessedValue"), QVariant()}});
        u101 = unitRow(maple, QStringLiteral(" 101 "), 0, 0, 8500000, 1);
        // An empty variant for the floor means Null, while unit 101 has a real floor 0; the two
        // cases must stay distinct.
        u102 = unitRow(maple, QStringLiteral("102"), 1, QVariant(), 9000000, 2);
        u201 = unitRow(maple, QStringLiteral("201"), 4, 1, 9500000, 3);
        u301 = unitRow(maple, QStringLiteral("301"), 5, 2, 0, 4);
        uE1 = unitRow(elm, QStringLiteral("E1"), 3, 0, 12000000, 1);
        // Runs after the units exist and sets the type on all units of maple at once. E1 belongs
        // to elm and keeps no type from here.
        run(QStringLiteral("UPDATE [Unit] SET [UnitType_ID] = ?, [RentalType_ID] = ? WHERE [Property_ID] = ?"), {oneBed, rgi, maple});
        // A current tenancy: the move-out is Null and the reason is -1. The phone is a mask with
        // no digits, not an empty string.
        person(u102, QStringLiteral("T002"), QStringLiteral("Lee"), QStringLiteral("Ben"), QStringLiteral("(   )    -     x    "),
               0, 9000000, at(2021, 6, 1), QVariant(), -1, QVariant());
        // A finished tenancy, with a real move-out date and a detail text that has blanks at both
        // ends.
        person(uE1, QStringLiteral("T003"), QStringLiteral("Dunn"), QStringLiteral("Cy"), QStringLiteral("(519) 555-0101 x    "),
               1, 12000000, at(2019, 2, 1), at(2023, 5, 31), 15, QStringLiteral(" bought a condo "));
        // The move-out here is the date 1899-12-31 and not Null, so the data holds both forms
        // beside the real date of T003.
        person(uE1, QStringLiteral("T004"), QStringLiteral("Osei"), QVariant(), QVariant(), 4, 12000000, at(2023, 7, 1),
               at(1899, 12, 31), 19, QVariant());
        // The amount of 120005000 is 12,000.50, which gives the reports a value with cents.
        insertRow(c, QStringLiteral("PropertyAssets"), {{QStringLiteral("Property_ID"), maple}, {QStringLiteral("Asset"), QStringLiteral(" Boiler ")},
                                                       {QStringLiteral("SerialNum"), QStringLiteral("B-77")}, {QStringLiteral("Amount"), qint64(120005000)},
                                                       {QStringLiteral("DatePurchase"), at(2019, 4, 2)}, {QStringLiteral("Comment"), QStringLiteral("Basement")}});
        // This asset has a Null amount and the date 1899-12-31, and no serial number or comment is
        // given.
        insertRow(c, QStringLiteral("PropertyAssets"), {{QStringLiteral("Property_ID"), maple}, {QStringLiteral("Asset"), QStringLiteral("Fence")},
                                                       {QStringLiteral("Amount"), QVariant()}, {QStringLiteral("DatePurchase"), at(1899, 12, 31)}});
        insertRow(c, QStringLiteral("PropertyAssets"), {{QStringLiteral("Property_ID"), elm}, {QStringLiteral("Asset"), QStringLiteral("Shed")},
                                                       {QStringLiteral("Amount"), qint64(3000000)}});
        // The last argument numbers the fields within their own table value, so the four property
        // fields run from 1 to 4 and Parking starts at 1 again.
        const int heating = field(QStringLiteral("Heating"), 0, 2, 7, 0, 1);
        const int storeys = field(QStringLiteral("Storeys"), 0, 3, -1, 0, 2);
        const int inspected = field(QStringLiteral("Inspected"), 1, 0, -1, 0, 3);
        const int old = field(QStringLiteral("Retired"), 0, 2, 7, 0, 4);
        const int parking = field(QStringLiteral("Parking"), 2, 0, -1, 1, 1);
        // A list field stores the id of the chosen option as text, not its code or name, so north
        // has to be set by now.
        value(QStringLiteral("PropertyOptionalFields"), QStringLiteral("Property_ID"), maple, heating, 0, QString::number(north));
        value(QStringLiteral("PropertyOptionalFields"), QStringLiteral("Property_ID"), maple, storeys, 0, QStringLiteral(" 3 "));
        value(QStringLiteral("PropertyOptionalFields"), QStringLiteral("Property_ID"), maple, inspected, 1, QString());
        value(QStringLiteral("PropertyOptionalFields"), QStringLiteral("Property_ID"), maple, old, 0, QString::number(retired));
        value(QStringLiteral("UnitOptionalFields"), QStringLiteral("Unit_ID"), u101, parking, 1, QStringLiteral("P-12"));
        // An id of 0 for one of the rows named here makes the result false, and the && then skips
        // Load_Defaults(). The defaults come last so that they are read after the update above.
        return maple && elm && u101 && u102 && uE1 && modReport::Load_Defaults();
    }

    // The ledger's account table goes away: every account read fails from here on.
    bool breakLedger()
    {
        // Works on the connection of the ledger store, not on the company database. The table is
        // renamed, so its rows survive under the new name. A second call returns false, since
        // GL0001 no longer exists.
        QSqlQuery q(session->store().db());
        return q.exec(QStringLiteral("ALTER TABLE GL0001 RENAME TO GL0001_gone"));
    }

    // A date as the reports show it with the company's date option 4.
    static QString shown(int y, int m, int d) { return Display_Date(QDate(y, m, d), FixedWidthDateFormat); }

    // A layout showing each named field in its detail band, in the format given for it ("amount",
    // "date"); a name the dataset lacks makes the engine refuse the layout.
    QString dumpLayout(const QStringList &fields, const QMap<QString, QString> &formats = {})
    {
        QByteArray xml = "<layout name=\"Dump\"><detail height=\"13\">";
        // A format attribute is written only for a field listed in formats. With Rent mapped to
        // amount, the Rent element gets format amount, and a field without an entry gets just its
        // name and width. Names go in as they are, so they must be valid inside an XML attribute.
        for (const QString &f : fields)
            xml += "<field name=\"" + f.toUtf8() + "\" width=\"40\""
                   + (formats.contains(f) ? " format=\"" + formats[f].toUtf8() + "\"" : QByteArray()) + "/>";
        xml += "</detail></layout>";
        return layout(QStringLiteral("Dump.rpt"), xml);
    }

    // The detail rows of the latest export in XML: each field's text by name.
    static QList<QMap<QString, QString>> detailRows()
    {
        QList<QMap<QString, QString>> rows;
        QFile f(modReport::m_strExportFile);
        // A file that can't be opened gives an empty list, so a test should check the row count
        // before it indexes.
        if (!f.open(QIODevice::ReadOnly))
            return rows;
        QXmlStreamReader xml(&f);
        // The root is entered by going round again without reading its children; the next start
        // elements are then its bands. The loop ends when the root closes or the XML is broken.
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("Report"))
                continue;
            const bool detail = xml.name() == QLatin1String("Detail");
            QMap<QString, QString> row;
            // Runs for bands other than Detail too, because their children have to be consumed
            // before the reader can reach the next band.
            while (xml.readNextStartElement()) {
                // The name must be taken first: readElementText() moves the reader to the end tag,
                // where the attributes are gone.
                const QString name = xml.attributes().value(QLatin1String("name")).toString();
                const QString value = xml.readElementText();
                // An element without a name is read but not kept. If a name occurs twice in a
                // band, the later text replaces the earlier one.
                if (!name.isEmpty())
                    row.insert(name, value);
            }
            if (detail)
                rows.append(row);
        }
        return rows;
    }
};
