/*
 * Asks for a month and year, optionally narrowed to a fortnight, and turns the answer into a text
 * and a first and last day. The year is free text, so it is checked when the dialog is accepted
 * and read again by the same method afterwards. The month list and the year box are built by free
 * functions that the date range dialog also uses.
 */
#include "foundation/frmdlgperiodo.h"

#include "foundation/appmsg.h"
#include "foundation/controlnombrado.h"
#include "foundation/rechazocampo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

void LlenarListaMeses(QComboBox *lista)
{
    lista->clear();
    // The year 2000 and day 1 only make a valid date to take the name from; the item index is the
    // month minus one.
    for (int mes = 1; mes <= 12; ++mes)
        lista->addItem(NombreMes(CodificarFecha(2000, mes, 1)));
}

QComboBox *CrearCajaAnios(QWidget *parent, const QString &nombre)
{
    auto *caja = new QComboBox(parent);
    caja->setObjectName(nombre);
    caja->setEditable(true);
    // A typed year is used as text and does not join the list.
    caja->setInsertPolicy(QComboBox::NoInsert);
    for (int anio = 1980; anio <= 2020; ++anio)
        caja->addItem(QString::number(anio));
    // The pattern also matches an empty box and short numbers, so the range is left to LeerAnio.
    caja->lineEdit()->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,4}")), caja->lineEdit()));
    return caja;
}

TFrmDlgPeriodo::TFrmDlgPeriodo(QWidget *owner)
    : TFrmDlgBase(
        owner, QStringLiteral("Seleccione un Periodo"), true, QStringLiteral("&Aceptar[F2]"))
{
    setObjectName(QStringLiteral("FrmDlgPeriodo"));
    setPosicion(TPosicion::Principal);
    CmbxMes = CrearControl<QComboBox>(this, "CmbxMes");
    LlenarListaMeses(CmbxMes);
    CmbxAno = CrearCajaAnios(this, QStringLiteral("CmbxAno"));
    cxChkBx1erQ = new QCheckBox(QStringLiteral("Primer Quincena"), this);
    cxChkBx1erQ->setObjectName(QStringLiteral("cxChkBx1erQ"));
    cxChkBx2daQ = new QCheckBox(QStringLiteral("Segunda Quincena"), this);
    cxChkBx2daQ->setObjectName(QStringLiteral("cxChkBx2daQ"));

    auto *raiz = new QVBoxLayout(this);
    auto *grilla = new QGridLayout;
    grilla->addWidget(CmbxMes, 0, 0);
    grilla->addWidget(CmbxAno, 0, 1);
    grilla->addWidget(cxChkBx1erQ, 1, 0);
    grilla->addWidget(cxChkBx2daQ, 1, 1);
    raiz->addLayout(grilla);
    raiz->addLayout(FilaBotones());
}

bool TFrmDlgPeriodo::LeerAnio(int &anio) const
{
    bool ok = false;
    const int a = CmbxAno->currentText().trimmed().toInt(&ok);
    // An empty box fails the conversion and "0000" fails the range; in both cases anio keeps its
    // earlier value.
    if (!ok || a < 1 || a > 9999)
        return false;
    anio = a;
    return true;
}

bool TFrmDlgPeriodo::Validar()
{
    int anio = 0;
    return LeerAnio(anio)
        || RechazarCampo(CmbxAno, QStringLiteral("El año ingresado no es válido."));
}

void TFrmDlgPeriodo::showEvent(QShowEvent *ev)
{
    TFrmDlgBase::showEvent(ev);
    CmbxMes->setFocus();
}

TModalResult PedirPeriodo(
    const QString &titulo, QString &periodo, TDateTime &desde, TDateTime &hasta)
{
    TEnterComoTabGuard enter(true);
    // Emptied before the dialog runs, so a cancel leaves an empty text while desde and hasta keep
    // their values.
    periodo.clear();
    TDialogoTemporal<TFrmDlgPeriodo> dlg(nullptr);
    if (!titulo.isEmpty())
        dlg->setWindowTitle(titulo);
    const TDateTime inicial = EsFechaVacia(desde) ? Hoy() : desde;
    dlg->CmbxMes->setCurrentIndex(MesDeFecha(inicial) - 1);
    dlg->CmbxAno->setCurrentText(QString::number(AnioDeFecha(inicial)));
    const TModalResult r = dlg.Ejecutar();
    if (r != QMessageBox::Ok)
        return r;

    int anio = 0;
    // The result is not tested because Validar accepted this same text before the dialog could
    // close with OK.
    dlg->LeerAnio(anio);
    const int mes = dlg->CmbxMes->currentIndex() + 1;
    const int ultimo = DiasDelMes(anio, mes);
    int diaDesde = 1;
    int diaHasta = ultimo;
    periodo = QStringLiteral("%1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(anio);
    const bool primera = dlg->cxChkBx1erQ->isChecked();
    const bool segunda = dlg->cxChkBx2daQ->isChecked();
    // Both boxes checked mean the same as none: the whole month. With February 2024 and just the
    // second one checked, the text is "02/2024 2da.Quincena" and the days run from 16 to 29.
    if (primera && !segunda) {
        diaHasta = 15;
        periodo += QStringLiteral(" 1er.Quincena");
    } else if (segunda && !primera) {
        diaDesde = 16;
        periodo += QStringLiteral(" 2da.Quincena");
    }
    desde = CodificarFecha(anio, mes, diaDesde);
    hasta = CodificarFecha(anio, mes, diaHasta);
    return r;
}
