#pragma once
// The dashboard's settings: one row of DashboardConfig per entity (a unique key; a row counts
// while its state is neither 3 nor 22), what the three pages show and with which captions,
// filters and currency.
//
// The stored lists reach SQL only after they are checked: class lists are "Todos" or quoted single
// letters ('C','P'), id lists digits and commas, categories a code-list text ("1-10,15"). The
// settings form writes only well-formed lists; a malformed one read from the table is not used
// and the pages say which setting is wrong.

#include "companies/empresa.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

struct TRDashboardConfig
{
    qint64 IdDashBrdCfg = 0;
    qint64 IdEntidad = 0;
    QChar DivisaAMostrar;
    QString ActivoCaption;
    bool ActivosSaldosAlDebe = true;
    QString ActivosSaldosAlDebeCaption;
    QString ActivosSDebeClasesEmpIN;
    QString ActivosSDebeNOTEmpIN;
    bool ActivosCajaEft = true;
    QString ActivosCajaEftCaption;
    bool ActivosChequesEnCartera = true;
    QString ActivosChqsEnCarteraCaption;
    bool ActivosStockVal = true;
    QString ActivosStockValCaption;
    QString ActivosStockValRubrosIN;
    QString ActivosStockValNOTIdArtsIN;
    quint16 ActivosStockValTPrecio = 0;
    bool ActivosStockValRemitos = true;
    QString PasivoCaption;
    bool PasivosSaldosAlHaber = true;
    QString PasivosSaldosAlHaberCaption;
    QString PasivosSHaberClasesEmpIN;
    QString PasivosSHaberNOTEmpIN;
    bool PasivosChequesRechazados = true;
    QString PasivosChqsRechazadosCaption;
    bool MensualIVA = true;
    QString IVAComprasCaption, IVAVentasCaption;
    bool MensualVentas = true;
    bool MensualRankVendedores = true;
    bool MensualRankEmpresas = true;
    bool MensualPedidos = true;
    bool MensualRemitos = true;
    bool MensualOrdenesTrabajo = true;

    bool operator==(const TRDashboardConfig &) const = default;
};

// The class list that stands for every class, and the category list for every category.
inline const QString kTodasLasClases = QStringLiteral("Todos");
inline const QString kTodosLosRubros = QStringLiteral("0-2047");

// Inserts the current entity's row unless it has one (several workstations at once leave one
// row); a row annulled or deleted is made live again. The new row has every figure and chart on,
// the figures' names as captions, every class and category and the branch's currency. False
// with the message shown.
bool CrearConfigDashboard();
// The entity's live row; false when there is none.
bool LeerConfigDashboard(qint64 idEntidad, TRDashboardConfig &c);
// Writes every setting of the row; false with the message shown.
bool GrabarConfigDashboard(const TRDashboardConfig &c);

// ---- The stored lists ------------------------------------------------------------------------

// "Todos" or quoted single letters joined by commas.
bool ClasesConfigValidas(const QString &texto);
// Empty, or digits joined by commas.
bool IdsConfigValidos(const QString &texto);
// A code-list text of categories 0 to 2047.
bool RubrosConfigValidos(const QString &texto);
// The name of the first malformed setting, empty when every list can be used.
QString ConfiguracionInvalida(const TRDashboardConfig &c);
// The page's message for that setting.
QString MensajeConfiguracionInvalida(const QString &ajuste);

// The chosen classes as quoted letters: in place of "Todos", otherwise after a comma.
QString AgregarClasesConfig(const QString &actual, const SetOfClasesEmpresas &clases);
// The class letters of a stored list (none for "Todos").
SetOfClasesEmpresas ClasesDeConfig(const QString &texto);
// An id appended after a comma, or the list when it was empty.
QString AgregarIdConfig(const QString &actual, qint64 id);
// The list rebuilt from `ids` in their order, leaving out the one at `quitar`.
QString QuitarIdConfig(const QStringList &ids, int quitar);
