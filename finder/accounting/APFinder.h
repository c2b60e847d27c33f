#pragma once

#include <QObject>

// The accounting finder's one public class: a lookup over the accounting package's views.
class APFinder : public QObject
{
    Q_OBJECT
public:
    explicit APFinder(QObject *parent = nullptr);
};
