#include "setup/Setup.h"

Setup::Setup(QObject *parent) : QObject(parent) {}
