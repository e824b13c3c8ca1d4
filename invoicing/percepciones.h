#pragma once
// The perceptions a sales voucher carries for its customer: one other-tax row per applicable
// perception registration of the entity, with its percentage from the default, the provincial
// registries (AGIP, ARBA) or the user. The amounts come later with the totals.

#include "foundation/importe.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

// A perception registration of the entity (Entidades_AgentePercRet).
struct TRegistroPercepcion
{
    qint64 IdAgentePercRet = 0;
    int IdTipoTributo = 0;
    int IdGrupoAFIP = 0;
    int IdProvincia = 0;
    QString Concepto;
    int CodCondIVA = 0; // 0 everyone; 127 customers with a valid CUIT; else that condition
    bool UsaPadron = false;
    TImporte PorcDefault;
};

// A row the voucher's other taxes get.
struct TPercepcionAsignada
{
    TRegistroPercepcion Registro;
    TImporte Porc;
    int IdTipoAnticipoTributo = 0; // 1: perception
};

// What the assignment reads of the customer, the registries and the clocks.
struct TEntradaPercepciones
{
    int CodCondIVA = 0; // of the draft
    QString CUIT;
    QString NombreEmpresa;
    int CodProvinciaEmpresa = 0;
    bool EsServicio = false;
    QDate HoyServidor; // exemptions
    QDate HoyPuesto; // registries
    // The company's exemption for a registration: nullopt none; an invalid date: no end.
    std::function<std::optional<QDate>(qint64 idAgentePercRet)> Exencion;
    // The company's newest registry row for gross income in a province.
    struct TPadron
    {
        QDate FHasta;
        TImporte Percepcion;
    };
    std::function<std::optional<TPadron>(int idProvincia)> Padron;
    // The number dialog; nullopt when cancelled (the proposed value is kept).
    std::function<std::optional<TImporte>(const QString &titulo, const TImporte &valor)>
        PedirPorcentaje;
};

struct TResultadoPercepciones
{
    QList<TPercepcionAsignada> Filas;
    // False when a provincial registry is out of date: the voucher must not start.
    bool Ok = true;
};

constexpr int TributoIngresosBrutos = 2;
constexpr int ProvinciaCABA = 1; // AGIP
constexpr int ProvinciaBuenosAires = 2; // ARBA

// Registrations applicable by VAT condition.
bool PercepcionAplica(const TRegistroPercepcion &r, int codCondIVA, const QString &cuit);

TResultadoPercepciones CalcularPercepciones(
    const QList<TRegistroPercepcion> &registros, const TEntradaPercepciones &e);

// The user's list of the voucher's perceptions ("Percepciones del Comprobante"); empty when no
// row has an amount.
struct TPercepcionMostrada
{
    QString Concepto;
    TImporte Porc;
    TImporte Importe;
};
QString TextoPercepciones(const QList<TPercepcionMostrada> &filas, const TImporte &total);
