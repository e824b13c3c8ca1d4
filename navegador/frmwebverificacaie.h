#pragma once
// "Comprueba CAI / CAE": the tax agency's public code-check page in an embedded browser, its form
// filled with a received voucher's data (nothing is submitted: the user finishes on the page),
// and a picture of what the page shows saved on request.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"

#include <QDialog>
#include <QString>
#include <QUrl>

class QLabel;
class QPushButton;
class QStackedLayout;
class QStatusBar;
class QWebEngineView;

class TFrmWebVerificaCAIE : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmWebVerificaCAIE(QWidget *owner = nullptr);

    // What the form was opened with.
    QString Direccion;
    QString NroDocReceptor;
    QString Codigo;
    QString NroPtoVta;
    QString NroComprobante;
    QString CUITEmisor;
    TDateTime FechaEmision = 0;
    quint8 TipoComprobante = 0; // kept, not written into the page
    quint8 TipoDoc = 0; // kept, not written into the page
    TImporte Importe;

    QWebEngineView *Navegador;
    QLabel *PanelEstado; // white, covers the browser while the page loads
    QPushButton *BtnGuardar; // "&Guardar"
    QPushButton *BtnSalir; // "&Salir"
    QStatusBar *StatusBar;
    QLabel *StatusPanel0;
    QLabel *StatusPanel1;

    // Whether a document finished loading.
    bool HayDocumento() const { return m_cargado; }
    // The eight page fields and their values, as the page receives them.
    QList<QPair<QString, QString>> CamposPagina() const;
    // The amount as the page wants it: two decimals and the workstation's decimal separator.
    static QString TextoImporte(const TImporte &importe);

    // Starts loading the address; false (after a message) when it is not an http or https
    // address of the configured host.
    bool Cargar();
    // "&Guardar": the page drawn at 800 x 1300 into a JPEG under a free name "Tmp<n>.jpg" of a
    // folder the user chooses, then opened with the desktop's handler; the file written, or
    // empty when nothing was.
    QString Guardar();

Q_SIGNALS:
    // The page's first form received the fields it has (n of the eight).
    void CamposCompletados(int n);

protected:
    void showEvent(QShowEvent *ev) override;

private:
    void DocumentoCompleto(bool ok);
    QStackedLayout *m_zona = nullptr;
    bool m_cargado = false;
    bool m_cargaPedida = false;
};

// Creates the form with the values, shows it maximised and modal, and frees it.
void MostrarWebVerificaCAIE(const QString &direccion, const QString &nroDocReceptor,
    const QString &codigo, const QString &nroPtoVta, const QString &nroComprobante,
    const QString &cuitEmisor, TDateTime fechaEmision, quint8 tipoComprobante, quint8 tipoDoc,
    const TImporte &importe);
