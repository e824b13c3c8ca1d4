/*
 * Stores, reads and checks the dashboard settings. One column table drives both the reading of a
 * DashboardConfig row and the UPDATE that saves it, so the two cannot drift apart. The row is
 * created first, then read, and the id that was read is what the save uses to find it again. The
 * remaining functions work on the lists kept as text: the validators decide whether a list can be
 * pasted into SQL, and the editing functions add, remove or extract its entries.
 */
#include "reports/tablero/configdashboard.h"

#include "foundation/dtmodfiltro.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/parametrossql.h"
#include "foundation/registrocolumnas.h"
#include "platform/db/query.h"
#include "vouchers/divisassucursal.h"

#include <QRegularExpression>
#include <array>

namespace {

using R = TRDashboardConfig;
using F = TFormaColumna;
// Shortens the member references of the table below and is undefined right after it, so the
// one-letter name does not reach the rest of the code.
#define C(m) MIEMBRO_REGISTRO(R, m)

// clang-format off
const std::array<TColumnaRegistro<R>, 35> kColumnas { {
    { "Id_DashBrdCfg", F::Entero, C(IdDashBrdCfg), 0, NoSeEscribe },
    { "Id_Entidad", F::Entero, C(IdEntidad), 0, NoSeEscribe },
    { "DivisaAMostrar", F::Caracter, C(DivisaAMostrar) },
    { "ActivoCaption", F::Texto, C(ActivoCaption), 40 },
    { "ActivosSaldosAlDebe", F::Logico, C(ActivosSaldosAlDebe) },
    { "ActivosSaldosAlDebeCaption", F::Texto, C(ActivosSaldosAlDebeCaption), 80 },
    { "ActivosSDebeClasesEmpIN", F::Texto, C(ActivosSDebeClasesEmpIN), 80 },
    { "ActivosSDebeNOTEmpIN", F::Texto, C(ActivosSDebeNOTEmpIN) },
    { "ActivosCajaEft", F::Logico, C(ActivosCajaEft) },
    { "ActivosCajaEftCaption", F::Texto, C(ActivosCajaEftCaption), 80 },
    { "ActivosChequesEnCartera", F::Logico, C(ActivosChequesEnCartera) },
    { "ActivosChqsEnCarteraCaption", F::Texto, C(ActivosChqsEnCarteraCaption), 80 },
    { "ActivosStockVal", F::Logico, C(ActivosStockVal) },
    { "ActivosStockValCaption", F::Texto, C(ActivosStockValCaption), 80 },
    { "ActivosStockValRubrosIN", F::Texto, C(ActivosStockValRubrosIN), 255 },
    { "ActivosStockValNOTIdArtsIN", F::Texto, C(ActivosStockValNOTIdArtsIN) },
    { "ActivosStockValTPrecio", F::EnteroCero, C(ActivosStockValTPrecio) },
    { "ActivosStockValRemitos", F::Logico, C(ActivosStockValRemitos) },
    { "PasivoCaption", F::Texto, C(PasivoCaption), 40 },
    { "PasivosSaldosAlHaber", F::Logico, C(PasivosSaldosAlHaber) },
    { "PasivosSaldosAlHaberCaption", F::Texto, C(PasivosSaldosAlHaberCaption), 80 },
    { "PasivosSHaberClasesEmpIN", F::Texto, C(PasivosSHaberClasesEmpIN), 80 },
    { "PasivosSHaberNOTEmpIN", F::Texto, C(PasivosSHaberNOTEmpIN) },
    { "PasivosChequesRechazados", F::Logico, C(PasivosChequesRechazados) },
    { "PasivosChqsRechazadosCaption", F::Texto, C(PasivosChqsRechazadosCaption), 80 },
    { "MensualIVA", F::Logico, C(MensualIVA) },
    { "IVAComprasCaption", F::Texto, C(IVAComprasCaption), 80 },
    { "IVAVentasCaption", F::Texto, C(IVAVentasCaption), 80 },
    { "MensualVentas", F::Logico, C(MensualVentas) },
    { "MensualRankVendedores", F::Logico, C(MensualRankVendedores) },
    { "MensualRankEmpresas", F::Logico, C(MensualRankEmpresas) },
    { "MensualPedidos", F::Logico, C(MensualPedidos) },
    { "MensualRemitos", F::Logico, C(MensualRemitos) },
    { "MensualOrdenesTrabajo", F::Logico, C(MensualOrdenesTrabajo) },
    { "Estado", F::Entero, nullptr, 0, NoSeEscribe },
} };
// clang-format on
#undef C

// Hands out the table without its last entry. Estado has no member to be stored in, so it must
// stay last: a column added after it would be the one dropped, and Estado would reach the
// functions that read and write the record.
std::span<const TColumnaRegistro<R>> columnas()
{
    // The state is read by the WHERE, never into the record.
    return std::span<const TColumnaRegistro<R>>(kColumnas).first(kColumnas.size() - 1);
}

// Accepts plain ASCII letters only, the same range as the pattern in ClasesConfigValidas;
// QChar::isLetter would also let accented letters through, and that pattern refuses them.
bool letra(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

} // namespace

// Depends on the table's unique key. When the entity already has a row, the INSERT becomes an
// update that touches Estado alone: 3 or 22 turns into 20, any other state stays, and the saved
// settings are kept. A new row gets only the entity and the currency from here; the other columns
// take the table's defaults.
bool CrearConfigDashboard()
{
    const qint64 entidad = GetIdEntidad();
    return EjecutarDtMod(
        { QStringLiteral("INSERT INTO DashboardConfig (Id_Entidad, DivisaAMostrar)"),
            QStringLiteral("VALUES (:entidad, :divisa)"),
            QStringLiteral("ON DUPLICATE KEY UPDATE Estado = IF(Estado IN (3, 22), 20, Estado)") },
        [entidad](platform::Query &q) {
            q.paramByName(QStringLiteral("entidad")).setAsInteger(entidad);
            // A null currency would be stored as an empty text, so "P" takes its place.
            const QChar moneda = GetMonedaSucursal();
            q.paramByName(QStringLiteral("divisa"))
                .setAsString(moneda.isNull() ? QStringLiteral("P") : QString(moneda));
        },
        QStringLiteral("No se pudieron crear los parámetros del tablero"));
}

// When there is no live row the caller's record is left as it was. Otherwise it is reset before
// loading, so nothing from an earlier read survives.
bool LeerConfigDashboard(qint64 idEntidad, TRDashboardConfig &c)
{
    auto q = ConsultaDtMod({ QStringLiteral("SELECT *"), QStringLiteral("FROM DashboardConfig"),
        QStringLiteral("WHERE (Id_Entidad = :IdEnt)AND NOT(Estado IN (3, 22))") });
    q->paramByName(QStringLiteral("IdEnt")).setAsInteger(idEntidad);
    q->open();
    if (q->isEmpty())
        return false;
    c = TRDashboardConfig();
    LeerRegistro(columnas(), *q, c);
    return true;
}

// Finds the row by its own id, not by entity, so the record must come from LeerConfigDashboard; a
// newly built one has id 0.
bool GrabarConfigDashboard(const TRDashboardConfig &c)
{
    return EjecutarDtMod(
        { QStringLiteral("UPDATE DashboardConfig SET ")
                + ListaAsignacionesRegistro(columnas(), SeEscribeEnCambio),
            QStringLiteral("WHERE Id_DashBrdCfg = :Id_DashBrdCfg") },
        [&c](platform::Query &q) {
            // Uses the same columns and the same rule as the assignment list above, so the values
            // bound match the markers in the text. The row id is not among the written columns and
            // is bound separately.
            EnlazarRegistro(columnas(), c, q, SeEscribeEnCambio);
            q.paramByName(QStringLiteral("Id_DashBrdCfg")).setAsInteger(c.IdDashBrdCfg);
        },
        QStringLiteral("No se pudieron guardar los parámetros del tablero"));
}

// An empty text is refused, since it would leave an empty IN (). 'C','P' passes, while CP without
// quotes, or a space after the comma, does not.
bool ClasesConfigValidas(const QString &texto)
{
    if (texto == kTodasLasClases)
        return true;
    static const QRegularExpression re(QStringLiteral("^'[A-Za-z]'(,'[A-Za-z]')*$"));
    return re.match(texto).hasMatch();
}

bool IdsConfigValidos(const QString &texto)
{
    if (texto.isEmpty())
        return true;
    // At most 18 digits per id keeps each one within a signed 64-bit integer, whose limit has 19
    // digits. "12,7" passes; "12," does not.
    static const QRegularExpression re(QStringLiteral("^\\d{1,18}(,\\d{1,18})*$"));
    return re.match(texto).hasMatch();
}

// Blank is not accepted here, unlike in the id lists, where empty means that nothing is excluded.
// The parsed set is dropped because only the verdict matters.
bool RubrosConfigValidos(const QString &texto)
{
    TConjCodigos conj;
    return !texto.trimmed().isEmpty() && TextoAConjCodigos(texto, conj);
}

// Checks every list, even those of figures that are switched off, and stops at the first bad one.
// CalcularPosicion uses the same names in its messages, so a name changed here has to change there
// too.
QString ConfiguracionInvalida(const TRDashboardConfig &c)
{
    if (!ClasesConfigValidas(c.ActivosSDebeClasesEmpIN))
        return QStringLiteral("Clases de Empresas del Saldo a Cobrar");
    if (!IdsConfigValidos(c.ActivosSDebeNOTEmpIN))
        return QStringLiteral("Empresas que no componen el Saldo a Cobrar");
    if (!RubrosConfigValidos(c.ActivosStockValRubrosIN))
        return QStringLiteral("Rubros del Stock Valorizado");
    if (!IdsConfigValidos(c.ActivosStockValNOTIdArtsIN))
        return QStringLiteral("Articulos que no componen el Stock Valorizado");
    if (!ClasesConfigValidas(c.PasivosSHaberClasesEmpIN))
        return QStringLiteral("Clases de Empresas del Saldo a Pagar");
    if (!IdsConfigValidos(c.PasivosSHaberNOTEmpIN))
        return QStringLiteral("Empresas que no componen el Saldo a Pagar");
    return {};
}

QString MensajeConfiguracionInvalida(const QString &ajuste)
{
    return QStringLiteral("El parámetro del tablero \"") + ajuste
        + QStringLiteral("\" no es válido: corríjalo en la configuración del tablero. Las cifras "
                         "que lo usan no se calcularon.");
}

QString AgregarClasesConfig(const QString &actual, const SetOfClasesEmpresas &clases)
{
    QStringList letras;
    // Going up by code puts capitals before small letters and ignores members that are not
    // letters. Adding A and P to 'C' gives 'C','A','P'. A letter already in the list is added
    // again, which does not change what an IN matches.
    for (int c = 1; c <= 255; ++c)
        if (clases.contiene(c) && letra(QChar(c)))
            letras << u'\'' + QString(QChar(c)) + u'\'';
    if (letras.isEmpty())
        return actual;
    const QString nuevas = letras.join(u',');
    if (actual.trimmed().isEmpty() || actual == kTodasLasClases)
        return nuevas;
    return actual + u',' + nuevas;
}

SetOfClasesEmpresas ClasesDeConfig(const QString &texto)
{
    SetOfClasesEmpresas clases;
    if (!ClasesConfigValidas(texto) || texto == kTodasLasClases)
        return clases;
    for (const QChar c : texto)
        if (letra(c))
            clases.incluir(c.unicode());
    return clases;
}

// The empty case avoids a leading comma, which IdsConfigValidos refuses.
QString AgregarIdConfig(const QString &actual, qint64 id)
{
    return actual.isEmpty() ? QString::number(id) : actual + u',' + QString::number(id);
}

// Works by position, so of two equal ids only the chosen one goes: from 5,9,5 position 0 leaves
// 9,5. A position outside the list removes nothing, and removing the only id leaves the valid
// empty list.
QString QuitarIdConfig(const QStringList &ids, int quitar)
{
    QStringList quedan;
    for (int i = 0; i < ids.size(); ++i)
        if (i != quitar)
            quedan << ids[i];
    return quedan.join(u',');
}
