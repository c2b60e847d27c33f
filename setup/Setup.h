#pragma once

#include <QObject>

// The company setup library's one public class: registers and removes companies on this workstation.
class Setup : public QObject
{
    Q_OBJECT
public:
    explicit Setup(QObject *parent = nullptr);
};
