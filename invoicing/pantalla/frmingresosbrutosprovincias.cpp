/*
 * Splits a gross-income perception among 24 provinces, working on its own copy of the voucher's
 * other-tax entries. The constructor builds a percentage and an amount field for each province and
 * fills them from the entries. Typing marks a change; when a field is left, JvCalEditDefExit works
 * out its partner, updates the entry and has the total summed again. m_tag links the two sides: it
 * holds the 1-based position of a province's entry, or 0 when it has none. Validar applies the
 * focused field first, so that PedirPercepcionesIBProvincias hands back finished entries on OK.
 */
#include "invoicing/pantalla/frmingresosbrutosprovincias.h"

#include "foundation/appmsg.h"
#include "foundation/controlnombrado.h"
#include "foundation/mensajes.h"
#include "vouchers/pantalla/editimporte.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

constexpr quint8 kTributoIB = 2;
constexpr quint16 kGrupoIB = 2;

// Position 0 is province 1, so the order is part of the data: moving a name would label another
// province's entry with it.
const char *const kNombres[TFrmIngresosBrutosRetPorProvincias::Provincias]
    = { "Capital Federal", "Buenos Aires", "Catamarca", "Cordoba", "Corrientes", "Chaco", "Chubut",
          "Entre Rios", "Formosa", "Jujuy", "La Pampa", "La Rioja", "Mendoza", "Misiones",
          "Neuquen", "Rio Negro", "Salta", "San Juan", "San Luis", "Santa Cruz", "Santa Fe",
          "Santiago Del Estero", "Tierra Del Fuego", "Tucuman" };

// The percentage column is DECIMAL(5,2); amounts as the other amount edits.
const TImporte kPorcMaximo = TImporte::DesdeTexto(QStringLiteral("999.99"));
const TImporte kImpMaximo = TImporte(qint64(9999999999));

// Half a cent goes away from zero on both sides: 2.345 becomes 2.35 and -2.345 becomes -2.35.
TImporte Dos(const TImporte &x)
{
    return x.Redondear(2, TModoRedondeo::MitadAlejandoseDeCero);
}

QLineEdit *soloLectura(QWidget *padre, const QString &texto, const QString &nombre)
{
    auto *e = new QLineEdit(texto, padre);
    e->setObjectName(nombre);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

} // namespace

// Takes the province id, not the jurisdiction code: 2 gives "Buenos Aires", while 902 is out of
// range and gives an empty string.
QString NombreJurisdiccionIB(int provincia)
{
    if (provincia < 1 || provincia > TFrmIngresosBrutosRetPorProvincias::Provincias)
        return {};
    return QString::fromLatin1(kNombres[provincia - 1]);
}

TFrmIngresosBrutosRetPorProvincias::TFrmIngresosBrutosRetPorProvincias(
    const TAROtrosTributos &entradas, const TImporte &base, QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Ingresos Brutos - Percepciones"), true)
    , m_ot(entradas)
    , m_base(base)
{
    setObjectName(QStringLiteral("FrmIngresosBrutosRetPorProvincias"));
    BtnAceptar->setObjectName(QStringLiteral("BitBtnXPAceptar"));
    BtnCancelar->setObjectName(QStringLiteral("BitBtnXPCancelar"));

    auto *grilla = new QGridLayout;
    for (int col = 0; col < 2; ++col) {
        const int x = col * 4;
        grilla->addWidget(new QLabel(QStringLiteral("Cod.Jur."), this), 0, x);
        grilla->addWidget(new QLabel(QStringLiteral("Provincia"), this), 0, x + 1);
        grilla->addWidget(new QLabel(QStringLiteral("I.B.%"), this), 0, x + 2);
        grilla->addWidget(new QLabel(QStringLiteral("Importe"), this), 0, x + 3);
    }
    for (int p = 1; p <= Provincias; ++p) {
        // Two digits are needed because ProvinciaDe reads the province back from the last three
        // characters of the name: province 3 gives "JvCalcEditIB903".
        const QString nn = QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0'));
        // Twelve provinces go in each half of the grid, below the titles in row 0: province 12
        // lands in row 12 at column 0, and province 13 in row 1 at column 4.
        const int fila = (p - 1) % 12 + 1;
        const int x = (p - 1) / 12 * 4;
        auto *porc = new TEditImporte(this, "", -kPorcMaximo, kPorcMaximo);
        porc->setObjectName(QStringLiteral("JvCalcEditIB9") + nn);
        auto *imp = new TEditImporte(this, "", -kImpMaximo, kImpMaximo);
        imp->setObjectName(QStringLiteral("JvCalcEditImp9") + nn);
        m_porc[size_t(p - 1)] = porc;
        m_imp[size_t(p - 1)] = imp;
        grilla->addWidget(
            soloLectura(this, QString::number(900 + p), QStringLiteral("Cod9") + nn), fila, x);
        grilla->addWidget(
            soloLectura(this, NombreJurisdiccionIB(p), QStringLiteral("Prov9") + nn), fila, x + 1);
        grilla->addWidget(porc, fila, x + 2);
        grilla->addWidget(imp, fila, x + 3);
        for (TEditImporte *e : { porc, imp }) {
            // One flag serves all the fields. It is enough because the field being left consumes
            // it before another one is typed into.
            connect(e, &TEditImporte::Tecleado, this, [this] { m_cambio = true; });
            connect(e, &TEditImporte::Salida, this, [this, e] { JvCalEditDefExit(e); });
        }
    }
    JvCalcEditTotal = soloLectura(this, QString(), QStringLiteral("JvCalcEditTotal"));
    JvCalcEditTotal->setAlignment(Qt::AlignRight);
    auto *filaTotal = new QHBoxLayout;
    filaTotal->addStretch();
    filaTotal->addWidget(new QLabel(QStringLiteral("Total I.B.B. :"), this));
    filaTotal->addWidget(JvCalcEditTotal);
    StatusBar = CrearControl<QStatusBar>(this, "StatusBar");
    StatusBar->showMessage(
        QStringLiteral("Base Imponible : ") + TEditImporte::TextoAgrupado(m_base));

    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(grilla);
    raiz->addLayout(filaTotal);
    raiz->addLayout(FilaBotones());
    raiz->addWidget(StatusBar);

    // Two entries of one province become the first with their sum, the later one freed: the
    // fields show what is written back and the total keeps both amounts. Entries of provinces
    // without fields are carried through unchanged.
    for (int i = 1; i <= int(m_ot.size()); ++i) {
        TROtrosTributos &e = m_ot[size_t(i - 1)];
        if (e.IdTributo != kTributoIB || e.IdProv < 1 || e.IdProv > Provincias)
            continue;
        int &tag = m_tag[size_t(e.IdProv - 1)];
        if (tag != 0) {
            TROtrosTributos &primera = m_ot[size_t(tag - 1)];
            primera.Importe += e.Importe;
            // Both on the same base: their shares add up as their amounts do.
            primera.Porc = std::clamp(primera.Porc + e.Porc, -kPorcMaximo, kPorcMaximo);
            e = TROtrosTributos();
        } else {
            tag = i;
        }
        // Read through the tag and not through e, which has just been blanked when it was a
        // repeated province.
        const TROtrosTributos &mostrada = m_ot[size_t(tag - 1)];
        Porcentaje(mostrada.IdProv)->FijarValor(mostrada.Porc);
        Importe(mostrada.IdProv)->FijarValor(mostrada.Importe);
    }
    // Loading the fields is not typing: the flag starts clear, so leaving an untouched field
    // recalculates nothing. The total comes last because it is summed from the fields.
    m_cambio = false;
    CalcularTotalIB();
}

// The object name is the only link from a field to its province: "JvCalcEditImp905" gives 905 -
// 900 = 5 and, lacking the "IB" prefix, counts as an amount. The names set in the constructor must
// keep that form.
int TFrmIngresosBrutosRetPorProvincias::ProvinciaDe(
    const TEditImporte *campo, bool &esPorcentaje) const
{
    const QString n = campo->objectName();
    esPorcentaje = n.startsWith(QStringLiteral("JvCalcEditIB"));
    return n.right(3).toInt() - 900;
}

// Fields, tag and entry are cleared together, so that the tag never points to a blanked entry. An
// entrada of 0 means the province had none, and only the screen side is reset.
void TFrmIngresosBrutosRetPorProvincias::LimpiarProvincia(int provincia, int entrada)
{
    Porcentaje(provincia)->FijarValor(TImporte());
    Importe(provincia)->FijarValor(TImporte());
    m_tag[size_t(provincia - 1)] = 0;
    if (entrada > 0)
        m_ot[size_t(entrada - 1)] = TROtrosTributos();
}

void TFrmIngresosBrutosRetPorProvincias::JvCalEditDefExit(TEditImporte *campo)
{
    // Without this check, merely passing through a field would recalculate its partner from a
    // rounded value. With a base of 300, an amount of 100 shows 33.33 %, and leaving that
    // percentage untouched would turn the amount into 99.99.
    if (!m_cambio)
        return;
    m_cambio = false;
    bool esPorc = false;
    const int p = ProvinciaDe(campo, esPorc);
    const TImporte v = campo->Valor();
    int t = m_tag[size_t(p - 1)];
    // A province gets an entry only once a value other than zero is typed. The search takes the
    // first entry whose IdTributo is 0, which is how a free one is recognised.
    if (t == 0 && !v.EsCero()) {
        for (int i = 1; i <= int(m_ot.size()) && t == 0; ++i)
            if (m_ot[size_t(i - 1)].IdTributo == 0)
                t = i;
        if (t == 0) {
            // Nothing typed is kept that the entries could not carry.
            campo->FijarValor(TImporte());
            MsjError(QStringLiteral("No se puede agregar la percepción de ")
                + NombreJurisdiccionIB(p)
                + QStringLiteral(
                    ": ya se usan las 255 entradas de otros tributos del comprobante."));
            CalcularTotalIB();
            return;
        }
        TROtrosTributos &e = m_ot[size_t(t - 1)];
        e.IdTributo = kTributoIB;
        e.IdGrupoAFIP = kGrupoIB;
        e.IdProv = quint8(p);
        e.BaseImp = m_base;
        m_tag[size_t(p - 1)] = t;
    }
    // Zero in either field removes the province altogether, the other field included.
    if (v.EsCero()) {
        LimpiarProvincia(p, t);
    } else {
        TROtrosTributos &e = m_ot[size_t(t - 1)];
        if (esPorc) {
            e.Porc = v;
            // 3.5 % of a base of 1000 gives 35.00. The entry then takes the amount from the field,
            // which is also where the total is read, so screen, total and entry agree.
            Importe(p)->FijarValor(Dos(m_base.Porcentaje(v, TModoRedondeo::MitadAlejandoseDeCero)));
            e.Importe = Importe(p)->Valor();
        } else {
            e.Importe = v;
            // Without a base there is no share to show: the percentage is 0.
            const TImporte porc = m_base.EsCero()
                ? TImporte()
                : Dos((v * 100).Entre(m_base, TModoRedondeo::MitadAlejandoseDeCero));
            // A small base can give a share wider than the column: 5000 over 100 would be 5000 %,
            // stored as 999.99. The amount stays as typed.
            Porcentaje(p)->FijarValor(std::clamp(porc, -kPorcMaximo, kPorcMaximo));
            e.Porc = Porcentaje(p)->Valor();
        }
    }
    CalcularTotalIB();
}

// Sums the fields and not m_ot, so entries of other taxes, or of provinces without fields, stay
// out of the total.
void TFrmIngresosBrutosRetPorProvincias::CalcularTotalIB()
{
    m_total = TImporte();
    for (int p = 1; p <= Provincias; ++p)
        m_total += Importe(p)->Valor();
    JvCalcEditTotal->setText(TEditImporte::TextoAgrupado(m_total));
}

bool TFrmIngresosBrutosRetPorProvincias::Validar()
{
    // F2 leaves no field: what was typed in the focused one counts as if it had been left.
    if (auto *e = qobject_cast<TEditImporte *>(QApplication::focusWidget());
        e && e->window() == this) {
        // A value the field rejects keeps the dialog open. Otherwise the usual exit step runs, and
        // it does nothing if the field was not typed into.
        if (!e->Comprobar())
            return false;
        JvCalEditDefExit(e);
    }
    return true;
}

TModalResult PedirPercepcionesIBProvincias(
    TAROtrosTributos &entradas, TImporte &total, const TImporte &base)
{
    TEnterComoTabGuard enter(true);
    TDialogoTemporal<TFrmIngresosBrutosRetPorProvincias> dlg(entradas, base, PropietarioDialogo());
    const TModalResult r = dlg.Ejecutar();
    // The dialog is checked again after its modal run, before its results are read. On any other
    // result the caller's entries and total are left alone.
    if (r == QMessageBox::Ok && dlg.get()) {
        entradas = dlg->OT();
        total = dlg->TotIbPantalla();
    }
    return r;
}
