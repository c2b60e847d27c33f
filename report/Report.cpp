#include "report/Report.h"

Report::Report(QObject *parent) : QObject(parent) {}
