#pragma once
// The sales voucher verifier: for one point of sale and a period, type by type, that numbers
// follow one another without going back, repeating or leaving gaps (a gap may be filled by a
// debit or credit note where the point of sale shares one series), that dates never go back, and
// that no total passes the amounts the user gives. The findings are lines of a work table of the
// connection, printed with a heading per type and the count of missing vouchers.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"

#include <QString>
#include <QtGlobal>
#include <vector>

struct TParametrosVerificador
{
    TDateTime Desde = 0, Hasta = 0;
    qint32 IdPtoVta = 0;
    TImporte Minimo, Maximo; // 0: no check
};

struct TLineaVerificador
{
    QString Concepto;
    bool EsTitulo = true;
};

struct TResultadoVerificador
{
    std::vector<TLineaVerificador> Lineas;
    qint64 Faltantes = 0;
    qint64 Repetidos = 0;
};

// Works out the lines (each type's vouchers read once, missing numbers against one query of the
// numbers that exist) and writes them into TMP_Comprobantes_Errores.
TResultadoVerificador VerificarComprobantes(const TParametrosVerificador &p);

// Asks the period, the point of sale and the two amounts, then previews the findings.
void ImprimirVerificacionComprobantes();
