#pragma once
// Electronic points of sale against the agency's stand-ins: the voucher ground of entity 5 with a
// workstation of its own, the Tributel library as the start-up registered it (on the test's own
// copy of the registry), a certificate made by a test authority, the login, domestic (with its
// books) and export services on 127.0.0.1, and stored vouchers "Sin Autorizar" of point of sale 1
// ("0003", class 4).

#include "tests/fiscal/agencia_prueba.h"
#include "tests/vouchers/puestoptovta_prueba.h"

#include <QList>
#include <memory>

namespace pruebas {

constexpr qint32 kPtoVtaFE = 1;
constexpr qint32 kPtoVtaFEx = 2;

struct TIvaPrueba
{
    int id;
    const char *base;
    const char *importe;
};
struct TTributoPrueba
{
    int tributo, grupo;
    const char *porc, *base, *importe;
};
struct TRenglonPrueba
{
    const char *codigo, *descripcion, *cantidad;
    int unidad;
    const char *precio, *total;
};

// A voucher as the invoicing screen stores it, with the companion rows this client reads.
struct TComprobanteFE
{
    quint8 tipo = 12; // Factura-A
    qint32 ptoVta = kPtoVtaFE;
    int condIVA = 2;
    QString cuit = QStringLiteral("30712345671");
    QDate fecha = QDate(2026, 12, 14);
    QDate vence = QDate(2027, 1, 13);
    bool concepto = false;
    const char *total = "1210";
    const char *neto = "1000";
    const char *noGravado = "0";
    QString divisa = QStringLiteral("P");
    const char *cotizacion = "1";
    QList<TIvaPrueba> iva { { 5, "1000", "210" } };
    QList<TTributoPrueba> tributos;
    // Export data
    QString nombre = QStringLiteral("Cliente 77");
    QString direccion, localidad, provincia;
    bool ape = true;
    QString incoterms = QStringLiteral("FOB");
    QList<TRenglonPrueba> renglones;
};

class FETest : public PuestoPtoVtaTest, public AgenciaPrueba
{
protected:
    void sembrar() override;
    void SetUp() override;
    void TearDown() override;

    // Stores the voucher (Facturas, ComprobantesCalc and its rows, one line, one current-account
    // row) without a number; its id.
    qint32 guardarFE(const TComprobanteFE &v);
    QString nro(qint32 id);
    QString calc(qint32 id, const char *columna);
    // The request outlines of an operation the domestic stand-in received.
    QList<QStringList> enviados(const QString &operacion);
};

} // namespace pruebas
