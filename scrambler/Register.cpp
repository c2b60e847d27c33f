#include "scrambler/Register.h"

Register::Register(QObject *parent) : QObject(parent) {}
