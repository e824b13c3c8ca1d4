/*
 * Holds the program's single table of print variables and answers questions about the loaded
 * layout from it. Values are formatted and fitted to their width when they are set, so readers get
 * text ready to print. Setting looks a name up ignoring case, while reading looks it up exactly.
 * The row arithmetic matches the layout's fields with row variables and inspects their current
 * values, so the page count is meaningful only once the layout is loaded and the rows are filled.
 */
#include "printing/variablesformulario.h"

#include "foundation/kzfechas.h"
#include "foundation/kznumeros.h"
#include "foundation/kzstring.h"
#include "printing/kzforms.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTime>
#include <cmath>

namespace {

// The two indexes hold slot numbers into the fixed array. They are built once, so names must not
// change afterwards.
struct Catalogo
{
    std::array<TVariableFormulario, CantidadVariablesFormulario> v;
    QHash<QString, int> porNombre; // exact name -> first slot
    QHash<QString, int> porMinusculas; // lower-case name -> first slot

    Catalogo()
    {
        detail::ArmarCatalogoVariables(v);
        for (int i = 0; i < CantidadVariablesFormulario; ++i) {
            // Unnamed slots stay out of both indexes, so an empty name finds nothing.
            if (v[i].NombreVar.isEmpty())
                continue;
            // The test keeps the lowest slot when a name is repeated; a plain insert would leave
            // the last one.
            if (!porNombre.contains(v[i].NombreVar))
                porNombre.insert(v[i].NombreVar, i);
            const QString m = v[i].NombreVar.toLower();
            if (!porMinusculas.contains(m))
                porMinusculas.insert(m, i);
        }
    }
};

// Built on first use and kept until the program ends, so pointers into it remain valid between
// calls.
Catalogo &catalogo()
{
    static Catalogo c;
    return c;
}

double aNumero(const QVariant &valor)
{
    switch (valor.typeId()) {
    case QMetaType::QString: {
        // both "1234,56" and "1234.56" are taken
        QString t = valor.toString().trimmed();
        // A point becomes the decimal comma only when the text has no comma, so "1234.56" is read
        // as "1234,56" and "1.234,56" goes on unchanged. Text that cannot be read gives 0.
        if (!t.contains(QLatin1Char(',')))
            t.replace(QLatin1Char('.'), QLatin1Char(','));
        return TextoARealDef(t, 0);
    }
    default:
        return valor.toDouble();
    }
}

TDateTime aFecha(const QVariant &valor)
{
    switch (valor.typeId()) {
    case QMetaType::QDate:
        return QDateAFecha(valor.toDate());
    case QMetaType::QDateTime:
        return QDateTimeAFecha(valor.toDateTime());
    case QMetaType::QTime:
        return QTimeAFecha(valor.toTime());
    // Other values are taken as a day count already.
    default:
        return valor.toDouble();
    }
}

} // namespace

bool EsCategoriaRenglon(TCategoriaVariable c)
{
    return c == TCategoriaVariable::Renglon || c == TCategoriaVariable::RenglonSueldos
        || c == TCategoriaVariable::RenglonesValoresGenericosA
        || c == TCategoriaVariable::RenglonesValoresGenericosB
        || c == TCategoriaVariable::RenglonesValoresGenericosC;
}

const TVariableFormulario &VariableFormulario(int slot)
{
    // A slot outside the table throws std::out_of_range.
    return catalogo().v.at(slot);
}

QString FormatearValorVariable(
    const TVariableFormulario &var, const QVariant &valor, quint8 decimales)
{
    QString texto;
    switch (var.TipoDato) {
    case tdTexto:
    case tdNota:
    case tdCodBarras:
        texto = valor.toString();
        break;
    case tdImporte:
        // The value is cut to its decimals before the mask is applied, so the mask has nothing
        // left to round up: 12.349 with 2 decimals prints 12.34.
        texto = FormatearNumero(
            MascaraDecimales(decimales), TruncarDecimales(decimales, aNumero(valor)));
        break;
    case tdFecha:
        if (valor.typeId() == QMetaType::QString) {
            texto = valor.toString();
        } else {
            // An empty date prints as blanks instead of a day nobody entered.
            const TDateTime f = aFecha(valor);
            texto = EsFechaVacia(f) ? QString()
                                    : FechaAQDate(f).toString(QStringLiteral("dd/MM/yyyy"));
        }
        break;
    case tdHora:
        if (valor.typeId() == QMetaType::QString)
            texto = valor.toString();
        else if (valor.typeId() == QMetaType::QTime)
            texto = valor.toTime().toString(QStringLiteral("hh:mm:ss"));
        else if (valor.typeId() == QMetaType::QDateTime)
            texto = valor.toDateTime().time().toString(QStringLiteral("hh:mm:ss"));
        else
            texto = FechaAQTime(aFecha(valor)).toString(QStringLiteral("hh:mm:ss"));
        break;
    }
    switch (var.Justificado) {
    case taLeftJustify:
        return RellenarDerecha(texto, var.LargoFVar);
    case taRightJustify:
        return RellenarIzquierda(texto, var.LargoFVar);
    // Centred text is returned as it is, neither padded nor cut to the width.
    case taCenter:
        break;
    }
    return texto;
}

bool SetVariableFormulario(
    const QString &nombre, quint8 renglon, const QVariant &valor, quint8 decimales)
{
    Catalogo &c = catalogo();
    const auto it = c.porMinusculas.constFind(nombre.toLower());
    if (it == c.porMinusculas.constEnd())
        return false;
    TVariableFormulario &var = c.v[*it];
    // Ordinary variables ignore the row given and use slot 1, so a call with row 0 still stores
    // them.
    const int slot = EsCategoriaRenglon(var.Categoria) ? renglon : 1;
    if (slot < 1 || slot > CantidadValoresVariable)
        return true;
    var.ValorVar[slot - 1] = FormatearValorVariable(var, valor, decimales);
    return true;
}

bool ComprobanteSinAutorizar = false;

void LimpiarVariablesFormulario()
{
    ComprobanteSinAutorizar = false;
    for (TVariableFormulario &var : catalogo().v)
        for (QString &s : var.ValorVar)
            s.clear();
}

void LimpiarRenglonFormulario(quint8 renglon)
{
    if (renglon < 1 || renglon > CantidadValoresVariable)
        return;
    // Ordinary variables are left out because clearing row 1 would otherwise erase their only
    // value.
    for (TVariableFormulario &var : catalogo().v)
        if (EsCategoriaRenglon(var.Categoria))
            var.ValorVar[renglon - 1].clear();
}

// The pointer leads to the live entry, so it shows values set later; BuscarVariableFormulario
// gives a snapshot instead.
const TVariableFormulario *VariableFormularioPorNombre(const QString &nombre)
{
    const Catalogo &c = catalogo();
    const auto it = c.porNombre.constFind(nombre);
    return it == c.porNombre.constEnd() ? nullptr : &c.v[*it];
}

bool BuscarVariableFormulario(const QString &nombre, TVariableFormulario &variable)
{
    const TVariableFormulario *v = VariableFormularioPorNombre(nombre);
    variable = v ? *v : TVariableFormulario();
    return v != nullptr;
}

namespace {

// Gives null for an empty layout entry, an unknown name or a variable that is not a row one, so
// callers need a single test.
const TVariableFormulario *variableDeRenglon(const QByteArray &texto)
{
    if (EntradaFrmVacia(texto))
        return nullptr;
    const TVariableFormulario *v = VariableFormularioPorNombre(TextoFrm(texto));
    return v && EsCategoriaRenglon(v->Categoria) ? v : nullptr;
}

} // namespace

// The pitch is the height of the tallest row field or barcode: heights 12, 18 and 15 give 18. It
// is 0 when the layout has none.
int AltoRenglonFormulario()
{
    int alto = 0;
    for (const TRCampoFrm &c : FormularioFrm.Campos)
        if (variableDeRenglon(c.Texto))
            alto = qMax(alto, int(c.Height));
    for (const TRCodBarrasFrm &c : FormularioFrm.CodBarras)
        if (variableDeRenglon(c.Texto))
            alto = qMax(alto, int(c.Height));
    return alto;
}

int CantidadRenglonesUsados()
{
    int usados = 0;
    for (const TRCampoFrm &c : FormularioFrm.Campos) {
        const TVariableFormulario *v = variableDeRenglon(c.Texto);
        if (!v)
            continue;
        int n = 0;
        // Counts non-empty values, not the number of the last row. A blank text padded to the
        // variable's width is not empty, so a row set to blanks counts as used.
        for (const QString &s : v->ValorVar)
            n += s.isEmpty() ? 0 : 1;
        usados = qMax(usados, n);
    }
    return usados;
}

int CantidadHojasFormulario()
{
    const int porHoja = FormularioFrm.RenglonesPorHoja;
    if (porHoja == 0)
        return 0;
    // Rounds up: 25 rows at 10 per page give (25 + 9) / 10 = 3 pages, 20 give 2, and no rows give
    // 0.
    return (CantidadRenglonesUsados() + porHoja - 1) / porHoja;
}
