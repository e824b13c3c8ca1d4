#pragma once
// Billing a period of a subscription and mailing a billed period's invoices.
//
// The period's row is written first (state 5, nothing in it); each company's invoice is stored
// through the express save with, in the voucher's own unit of work, its id appended to the
// period's list and the period's count and total moved by it: an invoice never exists outside
// its period. A cancelled invoice is left out and the billing goes on; a failure or an
// exception stops it, the invoices before kept. When the billing ends, also when it stops, the
// period takes state 20 with what it holds.

#include <QString>
#include <QtGlobal>

class TProgresoTrabajo;

// What a billing found missing: the tab the editor then shows.
enum class TSolapaFaltante { Ninguna, Items, Empresas };

// Bills a new period of the subscription, asking the period and the invoices' date, and shows
// the report. progreso: the window of the companies (the job's own when null).
TSolapaFaltante FacturarPeriodoAbono(qint32 idAbono, TProgresoTrabajo *progreso = nullptr);

// Mails the chosen vouchers of a billed period in automatic mode and shows each one's outcome.
void EnviarPeriodoAbonoPorMail(qint64 idAbonoPer);

// One line of the billing report: the company padded with dots to 60, then the voucher or "NO".
QString LineaInformeFacturacionAbono(const QString &empresa, qint32 idComp);
