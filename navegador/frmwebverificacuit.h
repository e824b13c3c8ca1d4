#pragma once
// "Constancia C.U.I.T - Afip": the tax agency's public certificate page of one company in an
// embedded browser, with the company's CUIT filled into the page's forms, and the picture of the
// resulting certificate stored with its validity dates.

#include "companies/empresa.h"
#include "foundation/kzfechas.h"

#include <QDialog>
#include <QUrl>

class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWebEngineView;

class TFrmWebVerificaCUIT : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmWebVerificaCUIT(const TREmpresa &e, QWidget *owner = nullptr);

    TREmpresa Empresa;
    QLineEdit *EdCodigo, *EdNombre, *EdCUIT;
    QWebEngineView *Navegador;
    QPushButton *BtnGuardar, *BtnSalir;

    // The certificate page: https, the agency's host (ini "ConstanciaCUITHost") and its path.
    static QUrl DireccionConstancia();
    void Abrir(const QUrl &url);
    // Whether a document finished loading.
    bool HayDocumento() const { return m_cargado; }
    // "&Guardar Constancia": asks, takes the validity dates, renders the page at 800 x 1300 and
    // stores it as a JPEG; false when nothing was stored.
    bool GuardarConstancia();

Q_SIGNALS:
    // The CUIT went into every form of the loaded page.
    void CuitCompletado();

private:
    void CompletarCuit();
    QVBoxLayout *m_layout = nullptr;
    bool m_cargado = false;
};

// Opens the page for the company (read-only strip, CUIT copied to the clipboard), maximised.
void MostrarConstanciaCUIT(const TREmpresa &e);
