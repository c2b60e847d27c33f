#!/usr/bin/env bash
# Builds the sample workstation in a private home after a run that was stopped part way,
# then reads its company through unixODBC and the SQLite ODBC driver (isql), as any ODBC
# client other than the program would.
set -euo pipefail
root="$1"
build="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

export HOME="$work/home"
mkdir -p "$HOME"
unset ODBCSYSINI XDG_DATA_HOME XDG_CONFIG_HOME TENMORA_TEST_PG_DSN
# The user's data sources, for the set-up and for unixODBC alike.
export ODBCINI="$HOME/.odbc.ini"
export TENMORA_MACHINE_SETTINGS="$work/machine/Tenmora.ini"
export TENMORA_ACCOUNTING_DIR="$work/accounting"
export TENMORA_BUILD_DIR="$build"

fail() { echo "FAIL: $*" >&2; exit 1; }
mode() { stat -c %a "$1"; }

# What a run killed part way leaves: a ledger company still being built, and a data source
# entry cut short.
mkdir -p "$TENMORA_ACCOUNTING_DIR"
head -c 4096 /dev/zero > "$TENMORA_ACCOUNTING_DIR/SAMPLE.ledger.new"
printf '[TenmoraSample]\nDriver=SQLite3\n' > "$HOME/.odbc.ini"

"$root/scripts/make-sample-company" > "$work/first.log" 2>&1 || { cat "$work/first.log"; fail "the set-up did not finish"; }

ledger="$TENMORA_ACCOUNTING_DIR/SAMPLE.ledger"
database="$HOME/.local/share/tenmora/sample-company.db"
[ -f "$ledger" ] || fail "no ledger company"
[ ! -e "$ledger.new" ] || fail "the half-built ledger company was left behind"
[ "$(mode "$ledger")" = 600 ] || fail "ledger company mode $(mode "$ledger")"
[ "$(mode "$database")" = 600 ] || fail "company database mode $(mode "$database")"
[ "$(mode "$(dirname "$database")")" = 700 ] || fail "company database folder mode $(mode "$(dirname "$database")")"
[ "$(grep -c '^\[TenmoraSample\]' "$HOME/.odbc.ini")" = 1 ] || fail "the data source is not listed once"
grep -q '^APDB1=SAMPLE' "$TENMORA_MACHINE_SETTINGS" && grep -q '^DSN1=TenmoraSample' "$TENMORA_MACHINE_SETTINGS" \
    || fail "slot 1 is not registered with its data source"

# Through unixODBC itself, not the program's own road to the file.
command -v isql > /dev/null || fail "isql (unixodbc) is not installed"
users="$(echo 'SELECT Login FROM Users;' | isql -b -v TenmoraSample 2>&1)" || { echo "$users"; fail "isql cannot open TenmoraSample"; }
grep -q 'ADMIN' <<< "$users" || { echo "$users"; fail "Users read through ODBC holds no ADMIN"; }
applicants="$(echo 'SELECT AppNumber FROM Applicant;' | isql -b -v TenmoraSample 2>&1)" || { echo "$applicants"; fail "isql cannot read Applicant"; }
grep -q 'A0012' <<< "$applicants" || { echo "$applicants"; fail "the sample company holds no applicants"; }
assets="$(echo 'SELECT Asset FROM PropertyAssets;' | isql -b -v TenmoraSample 2>&1)" || { echo "$assets"; fail "isql cannot read PropertyAssets"; }
grep -q 'Boiler' <<< "$assets" || { echo "$assets"; fail "the sample company holds no property assets"; }

# The rent reports have rents of three months to show.
rents="$(echo "SELECT 'rents=' || COUNT(*) FROM Rents;" | isql -b -v TenmoraSample 2>&1)" || { echo "$rents"; fail "isql cannot read Rents"; }
grep -q 'rents=9' <<< "$rents" || { echo "$rents"; fail "the sample company holds no rents of three tenancies"; }

# Export > Rents has rents of the later months to send, on the properties' rent account.
toexport="$(echo "SELECT 'toexport=' || COUNT(*) FROM Rents JOIN Unit ON Unit.ID = Rents.Unit_ID JOIN Property ON Property.ID = Unit.Property_ID WHERE Rents.APBatch_ID = 0 AND Property.AccRent = '4000-100';" | isql -b -v TenmoraSample 2>&1)" \
    || { echo "$toexport"; fail "isql cannot read the rents to export"; }
grep -q 'toexport=6' <<< "$toexport" || { echo "$toexport"; fail "the sample company holds no rents to export"; }

# The rent run has a tenant moving in this month on a pre-authorised plan, with an add-on.
movein="$(echo "SELECT 'movein=' || COUNT(*) FROM TenantUnit JOIN Tenant ON Tenant.ID = TenantUnit.Tenant_ID JOIN UnitPayment ON UnitPayment.Tenant_ID = Tenant.ID JOIN RentDetail ON RentDetail.TenantID = Tenant.ID WHERE Tenant.TenantNumber = 'T0004';" | isql -b -v TenmoraSample 2>&1)" \
    || { echo "$movein"; fail "isql cannot read the tenancies"; }
grep -q 'movein=1' <<< "$movein" || { echo "$movein"; fail "the sample company holds no mid-month move-in with a plan and an add-on"; }

# New Charge and New Credit Note have a charge and a credit note of a tenant beside them.
documents="$(echo "SELECT 'documents=' || (SELECT COUNT(*) FROM Charges WHERE ChargeNum = 'CH0001') || '/' || (SELECT COUNT(*) FROM CreditNotes WHERE CreditNumber = 'CN0001');" | isql -b -v TenmoraSample 2>&1)" \
    || { echo "$documents"; fail "isql cannot read Charges and CreditNotes"; }
grep -q 'documents=1/1' <<< "$documents" || { echo "$documents"; fail "the sample company holds no charge and credit note"; }

# The tenant screen shows a schedule, a pre-authorised plan and a notice.
account="$(printf "%s\n" "SELECT 'schedules=' || COUNT(DISTINCT Tenant_ID) FROM UnitRent;" "SELECT 'paps=' || COUNT(*) FROM UnitPayment JOIN PaymentType ON PaymentType.ID = UnitPayment.PaymentType_ID WHERE PaymentType.Code = 'PAP';" "SELECT 'notices=' || COUNT(*) FROM Notice WHERE Unit_ID IS NOT NULL;" | isql -b -v TenmoraSample 2>&1)" \
    || { echo "$account"; fail "isql cannot read the tenancy account"; }
grep -q 'schedules=4' <<< "$account" && grep -q 'paps=2' <<< "$account" && grep -q 'notices=1' <<< "$account" \
    || { echo "$account"; fail "the sample company holds no schedules, pre-authorised plans and notice"; }

# New Payment has a tenant's payment of a rent of the run's month beside it, and a prepayment.
payments="$(echo "SELECT 'payments=' || (SELECT COUNT(*) FROM Payments JOIN PaymentDetails ON PaymentDetails.Payments_ID = Payments.ID JOIN Rents ON Rents.ID = PaymentDetails.Rents_ID WHERE Payments.PaymentNum = 'RCP0001' AND Rents.Paid = 1) || '/' || (SELECT COUNT(*) FROM Prepayments WHERE PrePayNumber = 'PP0001');" | isql -b -v TenmoraSample 2>&1)" \
    || { echo "$payments"; fail "isql cannot read Payments and Prepayments"; }
grep -q 'payments=1/1' <<< "$payments" || { echo "$payments"; fail "the sample company holds no payment of a rent and no prepayment"; }

# Export posts each batch at once and sends receipts to the bank MAIN, so an exported rent's
# payment can be exported as a receipt applied to it.
receipts="$(echo "SELECT 'receipts=' || I_Batch || I_BaPost || R_Batch || R_BaPost || R_BaBank FROM Defaults WHERE ID = 1;" | isql -b -v TenmoraSample 2>&1)" \
    || { echo "$receipts"; fail "isql cannot read the export options"; }
grep -q 'receipts=0101MAIN' <<< "$receipts" || { echo "$receipts"; fail "the sample company does not post its exports into the bank MAIN"; }

# The arrears list has last month's unpaid rents to show.
arrears="$(echo "SELECT 'arrears=' || COUNT(*) FROM ArrearsListRows WHERE Rent = 1;" | isql -b -v TenmoraSample 2>&1)" || { echo "$arrears"; fail "isql cannot read the arrears"; }
grep -Eq 'arrears=[1-9]' <<< "$arrears" || { echo "$arrears"; fail "the sample company holds no rent in arrears"; }

# The Offers screen has an open offer to accept.
offers="$(echo "SELECT 'offers=' || COUNT(*) FROM Offer WHERE Status = 0;" | isql -b -v TenmoraSample 2>&1)" || { echo "$offers"; fail "isql cannot read Offer"; }
grep -q 'offers=1' <<< "$offers" || { echo "$offers"; fail "the sample company holds no open offer"; }

# The wait list, which joins each unit's property to its municipality, finds vacant units to offer.
waitlist="$(printf "%s\n" "SELECT 'nomunicipality=' || COUNT(*) FROM Property LEFT JOIN Municipality ON Municipality.ID = Property.Municipality_ID WHERE Municipality.ID IS NULL;" "SELECT 'vacant=' || COUNT(*) FROM Unit JOIN Property ON Property.ID = Unit.Property_ID JOIN Municipality ON Municipality.ID = Property.Municipality_ID JOIN UnitType ON UnitType.ID = Unit.UnitType_ID WHERE Unit.Status = 0;" | isql -b -v TenmoraSample 2>&1)" \
    || { echo "$waitlist"; fail "isql cannot read the properties' municipalities"; }
grep -q 'nomunicipality=0' <<< "$waitlist" && grep -Eq 'vacant=[1-9]' <<< "$waitlist" \
    || { echo "$waitlist"; fail "the wait list finds no vacant unit in a municipality"; }

# The Detail Info page has a household with incomes to show.
household="$(printf "%s\n" "SELECT 'members=' || COUNT(*) FROM CoApplicant JOIN Applicant ON Applicant.ID = CoApplicant.Applicant_ID WHERE Applicant.AppNumber = 'A0012';" "SELECT 'incomes=' || COUNT(*) FROM Income JOIN Applicant ON Applicant.ID = Income.Applicant_ID WHERE Applicant.AppNumber = 'A0012';" | isql -b -v TenmoraSample 2>&1)" \
    || { echo "$household"; fail "isql cannot read the household"; }
grep -q 'members=2' <<< "$household" && grep -q 'incomes=3' <<< "$household" \
    || { echo "$household"; fail "the sample company holds no applicant household with incomes"; }

# The tenant screen's Details page has a household with incomes to show.
tenanthh="$(printf "%s\n" "SELECT 'cotenants=' || COUNT(*) FROM CoApplicant JOIN TenantUnit ON TenantUnit.Applicant_ID = CoApplicant.Applicant_ID JOIN Tenant ON Tenant.ID = TenantUnit.Tenant_ID WHERE Tenant.TenantNumber = 'T0001';" "SELECT 'tenantincomes=' || COUNT(*) FROM Income JOIN TenantUnit ON TenantUnit.Applicant_ID = Income.Applicant_ID JOIN Tenant ON Tenant.ID = TenantUnit.Tenant_ID WHERE Tenant.TenantNumber = 'T0001';" | isql -b -v TenmoraSample 2>&1)" \
    || { echo "$tenanthh"; fail "isql cannot read the tenancy's household"; }
grep -q 'cotenants=2' <<< "$tenanthh" && grep -q 'tenantincomes=3' <<< "$tenanthh" \
    || { echo "$tenanthh"; fail "the sample company holds no tenancy household with incomes"; }

# A second run changes nothing.
before="$(md5sum "$ledger" "$HOME/.odbc.ini" "$TENMORA_MACHINE_SETTINGS")"
"$root/scripts/make-sample-company" > /dev/null 2>&1 || fail "the second run failed"
[ "$before" = "$(md5sum "$ledger" "$HOME/.odbc.ini" "$TENMORA_MACHINE_SETTINGS")" ] || fail "the second run changed something"
echo "sample company: ok"
