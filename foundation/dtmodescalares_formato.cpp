// Display masks, field formatting and the action tests of the main data module.

#include "foundation/dtmodescalares.h"

#include "foundation/dtmod.h"
#include "foundation/importe.h"
#include "foundation/kznumeros.h"
#include "foundation/kzredondeo.h"
#include "platform/db/dataset.h"

#include <QAction>
#include <QWidget>

namespace {

// The session's permission rules, set through FijarAplicarPermisos; while empty, AplicarPermisos
// does nothing.
std::function<void(QObject *)> g_aplicarPermisos;

// A value of the current branch row; 0 without a current branch.
int decimalSucursal(const char *campo)
{
    if (!DtMod)
        return 0;
    platform::Table *t = DtMod->MyTSucursales;
    // Reads whatever row the shared branch table stands on, without opening or moving it. Before
    // it is opened, the decimals come out as 0 and not as an error.
    if (!t->isActive() || t->isEmpty())
        return 0;
    platform::Field *f = t->findField(QLatin1String(campo));
    return f ? int(f->asInteger()) : 0;
}

QString mascara(int decimales)
{
    // A missing module gives an empty mask, which differs from a mask with 0 decimals.
    return DtMod ? MascaraDecimales(decimales) : QString();
}

} // namespace

// ---- Display masks of the current branch --------------------------------------------------

int GetDecimalesImporte()
{
    // Amounts have a fixed 2 decimals, whatever the branch; prices, units and pieces follow its
    // row.
    return 2;
}

QString GetMascaraImporte()
{
    return mascara(GetDecimalesImporte());
}

QString ImporteConMascara(const TImporte &importe)
{
    return FormatearNumero(GetMascaraImporte(), importe);
}

int GetDecimalesPrecios()
{
    // Looked up at each call, so the result changes as soon as the branch table moves to another
    // row.
    return decimalSucursal("DecimalesPrecios");
}

QString GetMascaraPrecio()
{
    return mascara(GetDecimalesPrecios());
}

int GetDecimalesUnidades()
{
    return decimalSucursal("DecimalesUnidades");
}

QString GetMascaraUnidades()
{
    return mascara(GetDecimalesUnidades());
}

int GetDecimalesPiezas()
{
    return decimalSucursal("DecimalesPiezas");
}

QString GetMascaraInsumos()
{
    // Uses its own column, DecimalesInsumos, and not the one behind GetDecimalesPiezas, so the two
    // settings can differ.
    return mascara(decimalSucursal("DecimalesInsumos"));
}

int GetDecimalesCotizacion()
{
    return 4;
}

QString GetMascaraCotizacion()
{
    return mascara(GetDecimalesCotizacion());
}

// ---- Field formatting of any dataset ------------------------------------------------------

namespace {

// Aligns and masks every field of the dataset that the condition picks.
template <typename Condicion>
void formatearCampos(
    platform::Dataset &dataset, Condicion elegido, Qt::Alignment alineacion, const QString &formato)
{
    // Works on references to the dataset's own fields, so the changes stay after the call. Fields
    // that aren't picked keep their alignment and format.
    for (int i = 0; i < dataset.fieldCount(); ++i) {
        platform::Field &f = dataset.field(i);
        if (!elegido(f))
            continue;
        f.setAlignment(alineacion);
        f.setDisplayFormat(formato);
    }
}

} // namespace

void FormatearCamposReales(platform::Dataset *dataset)
{
    if (!dataset)
        return;
    // All the floating fields get the 2-decimal amount mask, prices and quantities included; one
    // that needs another mask must be given it after this call.
    formatearCampos(
        *dataset, [](const platform::Field &f) { return f.isFloating(); },
        Qt::AlignRight | Qt::AlignVCenter, GetMascaraImporte());
}

void FormatearCamposFecha(const QString &formato, platform::Dataset *dataset)
{
    if (!dataset)
        return;
    // Takes only pure dates; a date-time field is left alone and needs FormatearCamposFechaHora.
    formatearCampos(
        *dataset, [](const platform::Field &f) { return f.kind() == platform::FieldKind::Date; },
        Qt::AlignCenter, formato);
}

void FormatearCamposFechaHora(const QString &formato, platform::Dataset *dataset)
{
    if (!dataset)
        return;
    formatearCampos(
        *dataset,
        [](const platform::Field &f) {
            const platform::FieldKind k = f.kind();
            return k == platform::FieldKind::Date || k == platform::FieldKind::Time
                || k == platform::FieldKind::DateTime;
        },
        Qt::AlignCenter, formato);
}

// Changes the values themselves, not just their display, and doesn't post the record. With 2
// decimals, 12.349 becomes 12.34 where rounding would give 12.35.
void RedondearCamposReales(platform::Dataset *dataset, int decimales)
{
    // Values can only be assigned to the record being edited or inserted.
    if (!dataset || !dataset->isEditing())
        return;
    for (int i = 0; i < dataset->fieldCount(); ++i) {
        platform::Field &f = dataset->field(i);
        // NULL fields are skipped because assigning a result would turn "no value" into a number.
        if (!f.isFloating() || f.isNull())
            continue;
        // Decimal fields go through TImporte to avoid the binary error of a double. The read
        // truncates as well, since rounding up at that point could carry into the decimals that
        // are kept.
        if (f.kind() == platform::FieldKind::Decimal)
            FijarImporteCampo(f,
                ImporteCampo(f, TModoRedondeo::Truncar)
                    .Redondear(decimales, TModoRedondeo::Truncar));
        else
            f.setAsFloat(TruncarDecimales(decimales, f.asFloat()));
    }
}

// ---- Actions ------------------------------------------------------------------------------

bool AccionHabilitada(const QAction *accion)
{
    // The null test comes first, so a caller may pass an action that was never created.
    return accion && accion->isEnabled() && accion->isVisible();
}

void AplicarPermisoSupervisor(QObject *componente)
{
    if (!componente)
        return;
    // Both properties are set in either direction, so calling this again after a change of user
    // corrects the component. For the supervisor it also overrides a component disabled or hidden
    // for another reason.
    const bool supervisor = EsSupervisor();
    // An action isn't a widget in Qt, so each needs its own cast; an object that is neither is
    // left unchanged.
    if (auto *a = qobject_cast<QAction *>(componente)) {
        a->setEnabled(supervisor);
        a->setVisible(supervisor);
    } else if (auto *w = qobject_cast<QWidget *>(componente)) {
        w->setEnabled(supervisor);
        w->setVisible(supervisor);
    }
}

void AplicarPermisos(QObject *componente)
{
    if (componente && g_aplicarPermisos)
        g_aplicarPermisos(componente);
}

std::function<void(QObject *)> FijarAplicarPermisos(std::function<void(QObject *)> aplicar)
{
    // Returns the hook that was in place, so a temporary replacement can be undone by passing it
    // back.
    std::swap(g_aplicarPermisos, aplicar);
    return aplicar;
}
