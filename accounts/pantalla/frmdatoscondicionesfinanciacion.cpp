/*
 * Edits the general financing conditions: rate, method, frequency, currency, due day and the
 * weekdays on which interest applies. Abrir loads the record into Datos and fills the controls,
 * and Validar reads the controls into a copy and saves that. The voucher types take another path:
 * ElegirComprobantes writes them to the database at once, so cancelling the dialog does not undo
 * them. The free functions before the class build, fill and read single controls and know nothing
 * of the dialog.
 */
#include "accounts/pantalla/frmdatoscondicionesfinanciacion.h"

#include "companies/combosempresas.h"
#include "foundation/appmsg.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/editnumero.h"
#include "foundation/importesreglas.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/kznumeros.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/rechazocampo.h"
#include "platform/db/query.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/pantalla/frmcomprobantestiposestados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Monday is index 0. The same index names the box, from ChkDia0 to ChkDia6, and picks the field
// from MiembrosDiasInteres, so both orders have to agree.
const char *const kDias[]
    = { "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado", "Domingo" };

} // namespace

QComboBox *CrearListaFija(QWidget *padre, const char *nombre, const QStringList &valores)
{
    QComboBox *c = CrearCombo(padre, nombre);
    c->setEditable(false);
    // Each value is both the visible text and the item data, so currentData returns exactly the
    // string that the record stores.
    for (const QString &v : valores)
        c->addItem(v, v);
    return c;
}

void LlenarDivisasFinanciacion(QComboBox *c)
{
    // IFNULL keeps currencies whose state is null: NULL IN (3, 22) is NULL, its negation too, and
    // WHERE would drop the row.
    LlenarCombo(c,
        { QStringLiteral("SELECT Codigo, Nombre FROM Divisas"),
            QStringLiteral("WHERE NOT (IFNULL(Estado, 0) IN (3, 22))"),
            QStringLiteral("ORDER BY Nombre") });
}

// Gives no value for text that does not parse or lies outside 0 to 100; both ends are accepted.
// The range is checked before the cut to four decimals, so 12.34567 becomes 12.3456 while
// 100.00001 is rejected instead of being cut to 100.
std::optional<TImporte> TasaTipeada(const QLineEdit *e)
{
    const auto v = TImporte::ParseUsuario(e->text());
    if (!v || *v < TImporte() || *v > TImporte(100))
        return std::nullopt;
    return importes::TruncarDecimales(4, *v);
}

void CrearListasInteres(QWidget *padre, QComboBox *&metodo, QComboBox *&aplicacion)
{
    // The lists offer the constants themselves, which lets HabilitarDias compare the chosen data
    // with kAplicacionDiaria.
    metodo = CrearListaFija(padre, "CmbMetodo", { kMetodoAcumulativo, kMetodoSobreCapital });
    aplicacion = CrearListaFija(padre, "CmbAplicacion", { kAplicacionDiaria, kAplicacionMensual });
}

void CrearCasillasDias(QWidget *padre, QLayout *capa, std::array<QCheckBox *, 7> &casillas)
{
    for (int i = 0; i < 7; ++i) {
        casillas[i] = new QCheckBox(QString::fromUtf8(kDias[i]), padre);
        casillas[i]->setObjectName(QStringLiteral("ChkDia%1").arg(i));
        capa->addWidget(casillas[i]);
    }
}

void MostrarDiasInteres(const TDiasInteres &d, const std::array<QCheckBox *, 7> &casillas)
{
    // The days are separate fields of the record; pointers to members let one loop treat them as
    // an array.
    const auto dias = MiembrosDiasInteres();
    for (int i = 0; i < 7; ++i)
        casillas[i]->setChecked(d.*dias[i]);
}

void LeerDiasInteres(const std::array<QCheckBox *, 7> &casillas, TDiasInteres &d)
{
    const auto dias = MiembrosDiasInteres();
    // Disabled boxes are read as well, so the chosen days survive while the monthly application is
    // selected.
    for (int i = 0; i < 7; ++i)
        d.*dias[i] = casillas[i]->isChecked();
}

QChar DivisaElegida(const QComboBox *c)
{
    // With nothing selected the data is an empty string and the result a null QChar; otherwise
    // only the first character counts.
    const QString divisa = c->currentData().toString();
    return divisa.isEmpty() ? QChar() : divisa.at(0);
}

TFrmDatosCondicionesFinanciacion::TFrmDatosCondicionesFinanciacion(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Condiciones de Financiación"), true)
{
    setObjectName(QStringLiteral("FrmDatosCondicionesFinanciacion"));
    EdtPorcInteresGral = CrearEditNumero(this, "EdtPorcInteresGral", 12);
    CrearListasInteres(this, CmbMetodo, CmbAplicacion);
    CmbDivisaGral = CrearCombo(this, "CmbDivisaGral");
    SpnDiaVencimiento = CrearControl<QSpinBox>(this, "SpnDiaVencimiento");
    // The spin box clamps whatever it is given to this range, so the value always fits the quint8
    // that Validar casts it to.
    SpnDiaVencimiento->setRange(1, 31);
    ChkCalculaPorVenc = CrearControl<QCheckBox>(this, "ChkCalculaPorVenc",
        QStringLiteral("Calcula intereses a partir del día de Vencimiento"));
    ChkCalculaAutoInicSistema = CrearControl<QCheckBox>(this, "ChkCalculaAutoInicSistema",
        QStringLiteral("Calcula intereses automáticamente al iniciar Sistema"));
    GrpDias = CrearGrupo(this, QStringLiteral("Días de Aplicación Intereses"), "GrpDias");
    CrearCasillasDias(GrpDias, GrpDias->layout(), ChkDias);
    BtnComprobantes
        = CrearBoton(this, "BtnComprobantes", QStringLiteral("Comprobantes con Intereses"));
    BtnCalcularInteres
        = CrearBoton(this, "BtnCalcularInteres", QStringLiteral("&Calcular Interes"));
    auto *datos = new QWidget(this);
    DisponerFilas(datos,
        { { "Tasa Interes Gral.", EdtPorcInteresGral }, { "Metodo Financiación", CmbMetodo },
            { "Aplicación", CmbAplicacion }, { "Divisa Gral.Financiación", CmbDivisaGral },
            { "Día de Vencimiento", SpnDiaVencimiento }, TFilaForm::Ancho(ChkCalculaPorVenc),
            TFilaForm::Ancho(ChkCalculaAutoInicSistema) });
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(datos);
    raiz->addWidget(GrpDias);
    FilaBotones()->insertWidget(0, BtnComprobantes);
    FilaBotones()->insertWidget(1, BtnCalcularInteres);
    raiz->addLayout(FilaBotones());
    connect(CmbAplicacion, &QComboBox::currentIndexChanged, this,
        &TFrmDatosCondicionesFinanciacion::HabilitarDias);
    connect(BtnComprobantes, &QPushButton::clicked, this,
        &TFrmDatosCondicionesFinanciacion::ElegirComprobantes);
    connect(BtnCalcularInteres, &QPushButton::clicked, this, [] {
        TRDatosFinanciacion d;
        CargarDatosFinanciacion(d);
    });
}

void TFrmDatosCondicionesFinanciacion::Abrir()
{
    CrearDatosFinanciacion();
    CargarDatosFinanciacion(Datos);
    // The currencies must be in the combo before the stored one can be selected below.
    LlenarDivisasFinanciacion(CmbDivisaGral);
    EdtPorcInteresGral->setText(FormatearNumero(QStringLiteral("0.0000"), Datos.PorcInteresGral));
    ElegirEnCombo(CmbMetodo, Datos.Metodo);
    ElegirEnCombo(CmbAplicacion, Datos.Aplicacion);
    ElegirEnCombo(CmbDivisaGral, QString(Datos.DivisaGral));
    SpnDiaVencimiento->setValue(Datos.DiaVencimiento);
    ChkCalculaPorVenc->setChecked(Datos.CalculaPorVenc);
    ChkCalculaAutoInicSistema->setChecked(Datos.CalculaAutoInicSistema);
    MostrarDiasInteres(Datos, ChkDias);
    // Called explicitly because the combo signals only a change of index: if the stored
    // application was already the current item, the boxes would not have been updated.
    HabilitarDias();
    mostrarTiposEnPista();
}

void TFrmDatosCondicionesFinanciacion::HabilitarDias()
{
    const bool diaria = CmbAplicacion->currentData().toString() == kAplicacionDiaria;
    // Only the enabled state changes. The checks stay, so going back to the daily application
    // brings the same days back.
    for (QCheckBox *c : ChkDias)
        c->setEnabled(diaria);
}

void TFrmDatosCondicionesFinanciacion::mostrarTiposEnPista()
{
    SetOfByte tipos;
    TextoAConjunto(Datos.CompsINAplicaInteres, tipos);
    QString pista = QStringLiteral("Comprobante/s a los cuales se les aplica Intereses : \n");
    // The counter is an int because a quint8 would wrap from 255 to 0 and the loop would never
    // end. Type 0 is not listed.
    for (int t = 1; t < 256; ++t)
        if (tipos.contiene(t))
            pista += GetNombreComprobante(quint8(t)) + QStringLiteral("; ");
    BtnComprobantes->setToolTip(pista);
}

void TFrmDatosCondicionesFinanciacion::ElegirComprobantes()
{
    // The selection opens on the stored types. The states start empty and whatever comes back in
    // them is not used.
    SetOfByte tipos, estados;
    TextoAConjunto(Datos.CompsINAplicaInteres, tipos);
    if (SeleccionarTiposEstadosComprobantes(tipos, estados, true, false, true) != QMessageBox::Ok)
        return;
    // Datos is updated along with the table, because Validar starts from a copy of it and would
    // otherwise write the former types back when the dialog is accepted.
    Datos.CompsINAplicaInteres = ConjuntoATextoRangos(tipos);
    const qint64 id = Datos.IdDatoFinanciacion;
    // Writes this one column of the loaded record, so pending edits in the other controls stay
    // unsaved until the dialog is accepted.
    EjecutarDtMod(
        { QStringLiteral("UPDATE DatosFinanciacion SET CompsINAplicaInteres = :tipos"),
            QStringLiteral("WHERE (Id_DatoFinanciacion = :id)") },
        [&](platform::Query &q) {
            TextoParam(q.paramByName(QStringLiteral("tipos")), Datos.CompsINAplicaInteres, 255);
            q.paramByName(QStringLiteral("id")).setAsInteger(id);
        },
        QStringLiteral("No se pudieron grabar los comprobantes con intereses"));
    mostrarTiposEnPista();
}

bool TFrmDatosCondicionesFinanciacion::Validar()
{
    const auto tasa = TasaTipeada(EdtPorcInteresGral);
    if (!tasa)
        return RechazarCampo(EdtPorcInteresGral,
            QStringLiteral("La tasa de interés debe estar entre 0 y 100."),
            TAvisoCampo::Informacion);
    // Starting from a copy of Datos carries over what has no control to read here, such as the
    // record id and the voucher types. Datos itself is not altered by a save that fails.
    TRDatosFinanciacion d = Datos;
    d.PorcInteresGral = *tasa;
    d.Metodo = CmbMetodo->currentData().toString();
    d.Aplicacion = CmbAplicacion->currentData().toString();
    d.DivisaGral = DivisaElegida(CmbDivisaGral);
    d.DiaVencimiento = quint8(SpnDiaVencimiento->value());
    d.CalculaPorVenc = ChkCalculaPorVenc->isChecked();
    d.CalculaAutoInicSistema = ChkCalculaAutoInicSistema->isChecked();
    LeerDiasInteres(ChkDias, d);
    return GrabarDatosFinanciacion(d);
}

void MostrarDatosCondicionesFinanciacion()
{
    TEnterComoTabGuard enter(true);
    TDialogoTemporal<TFrmDatosCondicionesFinanciacion> f(PropietarioDialogo());
    // Has to come before the modal loop: without it the currency list would be empty and Validar
    // would save from a record that was never loaded.
    f->Abrir();
    f.Ejecutar();
}
