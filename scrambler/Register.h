#pragma once

#include <QObject>

// The password scrambler library's one public class.
class Register : public QObject
{
    Q_OBJECT
public:
    explicit Register(QObject *parent = nullptr);
};
