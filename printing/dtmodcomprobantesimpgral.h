#pragma once
// The data module of voucher prints: the print companion rows of the voucher being printed (a
// frozen copy of its calculation written by the invoicing screen when the voucher was saved) and
// the state of the print under way. One instance at a time; a print creates it when missing and
// the print driver frees it at the end of each print.

#include "platform/db/query.h"

#include <QString>
#include <memory>

class TDtModComprobantesImpGral
{
public:
    TDtModComprobantesImpGral();

    std::unique_ptr<platform::Query> MyQCompCalc; // ComprobantesCalc: the header row
    std::unique_ptr<platform::Query> MyQCompDetCalc; // CompDetallesCalc: the lines
    std::unique_ptr<platform::Query> MyQCompCalcOTributos; // CompCalcOtrosTributos
    std::unique_ptr<platform::Query> MyQCompCalcExpImp; // CompCalcExpImp: the export row

    bool OnlyPDF = false; // the current print only writes a PDF file
    QString OPDFName; // the PDF file of such a print
};

extern std::unique_ptr<TDtModComprobantesImpGral> DtModComprobantesImpGral;

// Creates the module when there is none (the main data module must exist).
void CrearDtModComprobantesImpGral();
void LiberarDtModComprobantesImpGral();

// Line orders of the companion lines: by line number, article code, quantity, description or
// amount; any other code leaves the database's order.
enum TOrdenRenglones : quint8 {
    OrdenRenglonNro = 0,
    OrdenRenglonCodigo = 1,
    OrdenRenglonCantidad = 2,
    OrdenRenglonDescripcion = 3,
    OrdenRenglonImporte = 4,
};

// Opens the four companion datasets of the voucher, the lines in that order. False for id 0
// (nothing opened) and when the voucher has no companion header row.
bool AbrirCalculoComprobante(qint64 idComprobante, quint8 orden);
