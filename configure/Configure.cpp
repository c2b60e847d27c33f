#include "configure/Configure.h"

Configure::Configure(QObject *parent) : QObject(parent) {}
