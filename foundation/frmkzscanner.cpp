/*
 * Lets the user pick a scanner, resolution and colour mode, and scans from a timer-driven state
 * machine. The scan button only sets scanState to "start"; tmScanTimer, run at each tick, does the
 * work and moves the state on by one step. A good scan goes through "scan" and "done" to "idle",
 * and the accept button opens at "done". A failure goes to "error", which shows errorText again at
 * each tick until a new scan is asked for. The picture is left in Image1 for the caller.
 */
#include "foundation/frmkzscanner.h"

#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/temporizador.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmKzScanner::TFrmKzScanner(
    const QString &titulo, const QList<platform::ScanDevice> &dispositivos, QWidget *owner)
    : QDialog(owner)
    , tmScan(CrearTemporizador(QStringLiteral("tmScan")))
    , m_dispositivos(dispositivos)
{
    setObjectName(QStringLiteral("FrmKzScanner"));
    setWindowTitle(titulo.isEmpty() ? QStringLiteral("Escanear documento") : titulo);
    auto *panel = new QWidget(this);
    CboDispositivo = CrearControl<QComboBox>(panel, "CboDispositivo");
    // The id travels as item data, so that scanFrom gets the id while the user sees the name.
    for (const platform::ScanDevice &d : dispositivos)
        CboDispositivo->addItem(d.name, d.id);
    BtnEscanear = CrearBoton(panel, "BtnEscanear", QStringLiteral("Escanear"));
    PnlOpciones = new QWidget(this);
    CboDPI = CrearControl<QComboBox>(PnlOpciones, "CboDPI");
    for (const char *dpi : { "50", "75", "100", "150", "200", "300", "600" })
        CboDPI->addItem(QLatin1String(dpi));
    CboColores = CrearControl<QComboBox>(PnlOpciones, "CboColores");
    CboColores->addItem(QStringLiteral("Blanco y Negro"), int(platform::ScanMode::Lineart));
    CboColores->addItem(QStringLiteral("Escala de grises"), int(platform::ScanMode::Gray));
    CboColores->addItem(QStringLiteral("Color"), int(platform::ScanMode::Color));
    DisponerFilas(panel, { { "Seleccione dispositivo :", { CboDispositivo, BtnEscanear } } });
    DisponerFilas(PnlOpciones, { { "DPI", CboDPI }, { "Colors", CboColores } });
    LblEstado = CrearControl<QLabel>(this, "LblEstado");
    QHBoxLayout *botones = CrearFilaBotones(this,
        { { BtnAceptar, "BtnAceptar", QStringLiteral("&Aceptar [F2]") },
            { BtnCancelar, "BtnCancelar", QStringLiteral("&Cancelar") } },
        true);
    // Stays closed until tmScanTimer reaches "done" for the first time.
    BtnAceptar->setEnabled(false);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(panel);
    raiz->addWidget(PnlOpciones);
    raiz->addLayout(botones);
    raiz->addWidget(LblEstado);

    // The first device, in colour at 75 dpi.
    CboDispositivo->setCurrentIndex(dispositivos.isEmpty() ? -1 : 0);
    CboColores->setCurrentIndex(2);
    CboDPI->setCurrentIndex(1);
    ConectarClics(this,
        { { BtnEscanear, [this] { scanState = QStringLiteral("start"); } },
            { BtnAceptar, &QDialog::accept }, { BtnCancelar, &QDialog::reject } });
    tmScan->SetIntervalo(1000);
    tmScan->AlVencer = [this] { tmScanTimer(); };
    tmScan->Iniciar();
}

// Defined here because the header only declares TTemporizador, and unique_ptr needs the complete
// type to delete it.
TFrmKzScanner::~TFrmKzScanner() = default;

void TFrmKzScanner::tmScanTimer()
{
    // Held while the step runs, since a scan can outlast the interval. Each branch must reach
    // Iniciar at the end: an early return would halt the state machine.
    tmScan->Detener();
    const QString estado = scanState;
    if (estado.isEmpty() || estado == QLatin1String("idle")) {
        LblEstado->clear();
    } else if (estado == QLatin1String("error")) {
        LblEstado->setText(QStringLiteral("Error: ") + errorText);
    } else if (estado == QLatin1String("start")) {
        // The index is -1 when the device list is empty; the message set here appears at the next
        // tick.
        const int i = CboDispositivo->currentIndex();
        if (i < 0) {
            errorText = QStringLiteral("No ha seleccionado ningun dispositivo");
            scanState = QStringLiteral("error");
        } else {
            LblEstado->setText(QStringLiteral("Scaneando..."));
            // The scan call below keeps this thread busy, so the label is painted now or the text
            // would appear too late.
            LblEstado->repaint();
            platform::ImageScanner *s = platform::imageScanner();
            QImage imagen;
            const auto modo = platform::ScanMode(CboColores->currentData().toInt());
            if (s
                && s->scanFrom(CboDispositivo->currentData().toString(), modo,
                    CboDPI->currentText().toInt(), imagen)) {
                // Image1 is replaced only by a successful scan; a failed one leaves the earlier
                // picture in place.
                Image1 = imagen;
                scanState = QStringLiteral("scan");
            } else {
                // Covers both a missing scanner object and a failure that gives no text of its
                // own.
                errorText = s && !s->lastError().isEmpty()
                    ? s->lastError()
                    : QStringLiteral("El escáner no entregó una imagen.");
                scanState = QStringLiteral("error");
            }
        }
    } else if (estado == QLatin1String("scan")) {
        scanState = QStringLiteral("done");
    } else if (estado == QLatin1String("done")) {
        // The text lasts one tick, because the "idle" branch clears the label at the next.
        LblEstado->setText(QStringLiteral("Finalizado."));
        scanState = QStringLiteral("idle");
        BtnAceptar->setEnabled(true);
        activateWindow();
        setFocus();
    }
    tmScan->Iniciar();
}

void TFrmKzScanner::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F2) {
        // F2 is consumed even while the accept button is disabled, so it does not reach the base
        // class.
        if (BtnAceptar->isEnabled())
            accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
