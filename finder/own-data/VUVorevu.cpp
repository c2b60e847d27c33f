#include "finder/own-data/VUVorevu.h"

VUVorevu::VUVorevu(QObject *parent) : QObject(parent) {}
