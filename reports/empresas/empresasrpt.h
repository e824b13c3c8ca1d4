#pragma once
// Reports over the companies table: the listing by code, by name or by seller (with the date of
// each company's last current-account movement), the last operation of each company with the
// days since, the companies whose CUIT fails the check (with the reason), and the address labels
// of a chosen set of companies.

#include "companies/empresa.h"
#include "printing/reportegrilla.h"

#include <QHash>
#include <QString>

struct TParamEmpresas
{
    bool PorNombre = false;
    bool PorVendedor = false;
    SetOfClasesEmpresas Clases; // ['*'] or empty: every class
    quint16 IdCat = 0; // 0: none
    QString Cat;
    quint16 IdCatVen = 0; // seller category (by seller); 0: one seller
    QString CatVen;
    TREmpresa Vend; // the one seller (by seller)
};

TDescripcionGrilla DescripcionEmpresas(const TParamEmpresas &p);

// The last voucher of each company among those types and points of sale (comma lists; no points:
// every one), of those classes and zone (0: none); companies without one come last.
TSqlGrilla SqlUltimaOperacion(
    const QString &tipos, const QString &ptosVta, const SetOfClasesEmpresas &clases, qint32 idZona);
TDescripcionGrilla DescripcionUltimaOperacion(const TSqlGrilla &sql, const QString &titulo);

// Why a CUIT fails the check; empty when it passes.
QString MotivoCUITIncorrecto(const QString &cuit);
// The current entity's companies (deleted ones out) whose CUIT fails, with the reason of each.
QHash<qint64, QString> EmpresasConCUITIncorrecto();
TDescripcionGrilla DescripcionCUITIncorrectos(const QHash<qint64, QString> &motivos);

// The companies of the labels screen: the current entity's, deleted ones out, of the class ("*":
// any) and category (0: any), by code or by name.
TSqlGrilla SqlEtiquetasEmpresas(QChar clase, quint16 idCategoria, bool porNombre);

void ImprimirEmpresas(bool porNombre, bool porVendedor);
void MostrarEmpresasCompraVenta();
void VerificarCUITEmpresas();
void MostrarEtiquetasEmpresas();
