#include "finder/accounting/APFinder.h"

APFinder::APFinder(QObject *parent) : QObject(parent) {}
