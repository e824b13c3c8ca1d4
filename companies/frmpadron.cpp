/*
 * Looks a set of companies up in a provincial registry and lists the matches in a grid, from which
 * their percentages can be stored. MostrarPadron drives the sequence: it builds the dialog, opens
 * the connection the dialog owns, runs Buscar and shows the dialog only if that succeeds. The grid
 * is fed from Empresas_Percret_TMP, read once the look-up has ended, and storing waits for
 * ActualizarPorcentajes and its confirmation.
 */
#include "companies/frmpadron.h"

#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/presentacioncampos.h"
#include "platform/datagrid.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

// Provincia 2 gives the ARBA titles and object name; any other value gives the Agip ones. Padron
// is kept as a reference, so the descriptor must outlive the form.
TFrmPadron::TFrmPadron(QWidget *owner, const TPadronIB &padron)
    : TFrmDlgBase(owner,
        padron.Provincia == 2 ? QStringLiteral("Padron ARBA de mis Empresas")
                              : QStringLiteral("Padron Agip de mis Empresas"),
        false, QStringLiteral("Salir"))
    , Padron(padron)
{
    setObjectName(
        padron.Provincia == 2 ? QStringLiteral("FrmPadronArba") : QStringLiteral("FrmPadronAgip"));
    MyCnctPadron = CrearControl<platform::Connection>(this, "MyCnctPadron");
    MyQPadronTMP = CrearConsultaLectura(this, "MyQPadronTMP");
    Grilla = CrearControl<platform::DataGrid>(this, "Grilla");
    Grilla->setEditable(false);
    StatusBar = CrearControl<QLabel>(this, "StatusBar");
    BtnActualizar = CrearBoton(this, "BtnActualizar", QStringLiteral("Actualizar Porcentajes"));
    // Stays off until Buscar has rows to store.
    BtnActualizar->setEnabled(false);
    BtnCancelar->hide();
    FilaBotones()->insertWidget(0, BtnActualizar);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(Grilla, 1);
    raiz->addWidget(StatusBar);
    raiz->addLayout(FilaBotones());
    connect(BtnActualizar, &QPushButton::clicked, this, &TFrmPadron::ActualizarPorcentajes);
    // "Salir" closes without storing.
    disconnect(BtnAceptar, nullptr, this, nullptr);
    // The disconnect above drops every connection from this button to the form, so this one has to
    // be made after it.
    connect(BtnAceptar, &QPushButton::clicked, this, &QDialog::reject);
    resize(820, 480);
}

bool TFrmPadron::Buscar(TDateTime fecha)
{
    // The range 0 to 0 shows a busy bar until the first callback supplies the total.
    QProgressDialog progreso(Padron.LeyendaProgreso, QStringLiteral("Cancelar"), 0, 0, this);
    progreso.setObjectName(QStringLiteral("ProgresoPadron"));
    progreso.setWindowModality(Qt::ApplicationModal);
    progreso.setMinimumDuration(0);
    // By default the window resets and hides itself on reaching the maximum; with both switches
    // off it stays until close() below.
    progreso.setAutoReset(false);
    progreso.setAutoClose(false);
    const QString leyenda = Padron.LeyendaProgreso;
    const auto r = BuscarEmpresasEnPadron(
        Padron, *MyCnctPadron, fecha, [&progreso, &leyenda](int pos, int total) {
            progreso.setMaximum(total);
            // The bar counts finished companies and the label the current one: with pos 3 of 50
            // the bar stands at 2 and the text ends in "3 de 50".
            progreso.setValue(pos - 1);
            progreso.setLabelText(
                leyenda + QString::number(pos) + QStringLiteral(" de ") + QString::number(total));
            // Lets a click on "Cancelar" arrive before wasCanceled() is read; the result tells the
            // look-up whether to go on.
            QApplication::processEvents();
            return !progreso.wasCanceled();
        });
    progreso.close();
    if (!r || !r->Publicado || r->Cancelado)
        return false;
    const QString s = Padron.SufijoClases;
    // The suffix is part of a column name, so it must be added alike here and in the table of
    // titles, or fieldByName would look for another field.
    MyQPadronTMP->setSql({ QStringLiteral("SELECT Codigo, Nombre, CUIT, CambioUltPer") + s
            + QStringLiteral(", FPublicacion, FDesde, FHasta, Percepcion, Retencion"),
        QStringLiteral("FROM Empresas_Percret_TMP") });
    MyQPadronTMP->open();
    const std::pair<QString, QString> columnas[]
        = { { QStringLiteral("Codigo"), QStringLiteral("Codigo") },
              { QStringLiteral("Nombre"), QStringLiteral("Nombre") },
              { QStringLiteral("CUIT"), QStringLiteral("CUIT") },
              { QStringLiteral("CambioUltPer") + s, QStringLiteral("Cambio") },
              { QStringLiteral("FPublicacion"), QStringLiteral("Public.") },
              { QStringLiteral("FDesde"), QStringLiteral("Desde") },
              { QStringLiteral("FHasta"), QStringLiteral("Hasta") },
              { QStringLiteral("Percepcion"), QStringLiteral("Perc.") },
              { QStringLiteral("Retencion"), QStringLiteral("Ret.") } };
    for (const auto &[campo, titulo] : columnas) {
        platform::Field &f = MyQPadronTMP->fieldByName(campo);
        f.setDisplayLabel(titulo);
        // The prefixes match FPublicacion, FDesde and FHasta; a new column starting with the same
        // letters would also get the date format.
        if (campo.startsWith(QLatin1String("FP")) || campo.startsWith(QLatin1String("FD"))
            || campo.startsWith(QLatin1String("FH")))
            f.setDisplayFormat(QStringLiteral("dd/mm/yy"));
    }
    MostrarEnGrilla(Grilla, MyQPadronTMP,
        { CampoFormato("Percepcion", QStringLiteral("#,##0.00")),
            CampoFormato("Retencion", QStringLiteral("#,##0.00")) });
    QString estado = QStringLiteral("Empresas en Padron ") + QString::number(r->Encontradas);
    if (r->CuitIncorrectos > 0)
        estado += QStringLiteral(" - Empresas con CUIT incorrecto : ")
            + QString::number(r->CuitIncorrectos);
    StatusBar->setText(estado);
    BtnActualizar->setEnabled(MyQPadronTMP->recordCount() > 0);
    return true;
}

void TFrmPadron::ActualizarPorcentajes()
{
    // An empty list returns before the question is asked.
    if (MyQPadronTMP->isEmpty()
        || !MsjConfirmacion(QStringLiteral("Seguro de actualizar los porcentajes de Perc./Ret.?")))
        return;
    // When storing fails the dialog stays open with its list.
    if (GuardarPadronEmpresas(Padron))
        accept();
}

void MostrarPadron(const TPadronIB &padron, TDateTime fecha)
{
    TDialogoTemporal<TFrmPadron> f(PropietarioDialogo(), padron);
    if (!ConectarServidorPadron(padron, *f->MyCnctPadron)) {
        MsjError(padron.MsjSinConexion);
        return;
    }
    if (f->Buscar(fecha))
        f.Ejecutar();
    // Reached whether or not the dialog was shown; get() is tested because the form may no longer
    // exist after Ejecutar.
    if (f.get())
        f->MyCnctPadron->close();
}

void MostrarPadronArba(TDateTime fecha)
{
    MostrarPadron(PadronArba(), fecha);
}

void MostrarPadronAgip(TDateTime fecha)
{
    MostrarPadron(PadronAgip(), fecha);
}
