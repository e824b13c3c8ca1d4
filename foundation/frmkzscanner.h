#pragma once
// "Escanear documento": a scanner chosen from the devices the workstation lists, with its colour
// mode and resolution. "Escanear" starts a scan that a one-second timer follows through its
// states (idle, start, scan, done, error); "&Aceptar [F2]" waits for a finished scan.

#include "platform/scanner.h"

#include <QDialog>
#include <QImage>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;
class TTemporizador;

class TFrmKzScanner : public QDialog
{
    Q_OBJECT
public:
    TFrmKzScanner(const QString &titulo, const QList<platform::ScanDevice> &dispositivos,
        QWidget *owner = nullptr);
    ~TFrmKzScanner() override;

    QComboBox *CboDispositivo, *CboDPI, *CboColores;
    QWidget *PnlOpciones;
    QLabel *LblEstado; // the status bar
    QPushButton *BtnEscanear, *BtnAceptar, *BtnCancelar;

    QString scanState; // "idle", "start", "scan", "done", "error"; empty counts as idle
    QString errorText;
    QImage Image1;

    // One step of the state machine (what each tick of the timer runs).
    void tmScanTimer();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    std::unique_ptr<TTemporizador> tmScan;
    QList<platform::ScanDevice> m_dispositivos;
};
