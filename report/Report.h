#pragma once

#include <QObject>

// The report library's one public class: reports, receipts, invoices and their settings.
class Report : public QObject
{
    Q_OBJECT
public:
    explicit Report(QObject *parent = nullptr);
};
