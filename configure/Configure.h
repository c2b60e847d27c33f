#pragma once

#include <QObject>

// The configuration library's one public class: the company defaults and configuration dialogs.
class Configure : public QObject
{
    Q_OBJECT
public:
    explicit Configure(QObject *parent = nullptr);
};
