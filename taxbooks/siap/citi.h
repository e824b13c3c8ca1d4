#pragma once
// The CITI sales and purchases files: the period's vouchers (sales: every sales type, annulled
// out; purchases: the purchase invoices and debit notes with VAT), one fixed-width line each.

#include <QDate>
#include <QString>

class TFilaDatos;
namespace platform {
class Dataset;
class Query;
} // namespace platform

enum class TCiti : quint8 { Ventas, Compras };

// The agency's voucher-type code of an own type ("--" for one the file does not know).
QString CodigoTipoCiti(TCiti citi, int tipo);
// The document type of a sales line ("80", "96" or "--") by the own type and the CUIT as stored.
QString TipoDocumentoCitiVentas(int tipo, const QString &cuit);

// Opens the period's vouchers on the query (bound dates).
void AbrirCiti(platform::Query &q, TCiti citi, QDate desde, QDate hasta);
// The line of a row; throws archivofiscal::EDesbordeCampo for an amount beyond DECIMAL(10,2).
QString LineaCiti(TCiti citi, const TFilaDatos &f);
// "CITIVentas_dd-mm-yy al dd-mm-yy.txt" (purchases "CITICompras_").
QString NombreArchivoCiti(TCiti citi, QDate desde, QDate hasta);
// Checks every row's CUIT first: the first invalid one stops with "La Empresa <code> - <name>
// posee un CUIT incorrecto." and nothing is written; then writes the file (an existing one is
// refused). True when written.
bool ExportarCiti(TCiti citi, const platform::Dataset &q, const QString &ruta);
// The listing "C.I.T.I. Ventas" / "C.I.T.I. Compras" of the rows with the VAT total.
void MostrarReporteCiti(TCiti citi, platform::Dataset &q);
