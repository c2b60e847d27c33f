#pragma once

#include <QObject>

// The own-data finder's one public class: a paged lookup over the company database.
class VUVorevu : public QObject
{
    Q_OBJECT
public:
    explicit VUVorevu(QObject *parent = nullptr);
};
