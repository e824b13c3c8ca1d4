#pragma once
// "Configurar Númeradores": per point of sale, what issuing and printing read per voucher type
// (next number, copies, printer, preview, automatic PDF, note, CAI) and per point of sale (paper
// type, shared number series, transport guide, layout and PDF folders).
//
// Written at once: printer, preview, PDF, note, CAI and folders. Written when another point of
// sale is chosen and on OK: next numbers, copies and the point-of-sale row; Cancel drops only the
// pending ones of the point of sale shown.

#include "foundation/frmdlgbase.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/qtwidgetsfwd.h"

#include <QList>

class TFrmDatosNumeradores : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmDatosNumeradores(QWidget *owner = nullptr);

    // The controls of one voucher type; any may be null when the row lacks it.
    struct TControlesTipo
    {
        quint8 tipo = 0;
        QWidget *panel = nullptr;
        QPushButton *prn = nullptr; // SpdBtnPrn
        QPushButton *nota = nullptr; // SpdBtnNota
        QPushButton *cai = nullptr; // SpdBtnCAI
        QSpinBox *proxNro = nullptr; // JvSpnEditProxNro
        QSpinBox *copias = nullptr; // JvSpnEditCopias
        QCheckBox *prev = nullptr; // ChkBoxPrev
        QCheckBox *pdf = nullptr; // ChkBoxPDF
        qint64 proxNroLeido = 0;
        int copiasLeidas = 0;
        bool tieneNumerador = false;
    };
    QList<TControlesTipo> Tipos;
    TControlesTipo *controles(quint8 tipo);
    // Row panels by caption ("Producción", "Ticket", "Proyectos", "Orden de Compra"...).
    QWidget *fila(const QString &titulo) const;

    QComboBox *CmbPtoVta; // "Punto de Venta :"
    QComboBox *CmbTipoPapel; // "Tipo de Formulario :"
    QLineEdit *EdtFormsPath; // "Ubicación de Formularios :"
    QPushButton *BtnFormsPath;
    QLineEdit *EdtPDFPath; // "Ubicación Docs. PDF :"
    QPushButton *BtnPDFPath;
    QPushButton *BtnFormsGeneral; // "Establecer Ubicación de Forms. General"
    QPushButton *BtnImpresoraGeneral; // "Establecer Impresora General"
    QCheckBox *ChkMismoNro; // "Mismo Nº de Facturas/Débitos/Créditos"
    QCheckBox *ChkGuiaTransporte; // "Emite Guia de Transporte"
    QTabWidget *PageControl;

    QAction *ActDatosAgentePercRet;
    QAction *ActEmiteGuiaTransporte;
    QAction *ActUsaProyectos;
    QAction *ActPedidosOrdenCompra;

    bool HuboCambioEnPtoVta = false;
    qint32 IdPtoVta = 0;
    int ClasePtoVta = 0;
    SetOfByte Visibles;

    // Opens on the workstation's default point of sale (the last one when it is not listed).
    void Preparar();
    // Saves the shown point of sale, then shows the one at that list position.
    void ElegirPtoVta(int indice);
    // Writes changed next numbers and copies and the point-of-sale row.
    void GuardarNumeradores();

    void ElegirImpresora(quint8 tipo);
    void EditarNota(quint8 tipo);
    void EditarCAI(quint8 tipo);
    void EstablecerImpresoraGeneral();
    void EstablecerFormsGeneral();
    void ElegirCarpetaFormularios();
    void ElegirCarpetaPDF();
    // Asks for a folder of the point of sale starting at the edit's, stores it with `guardar` and
    // shows what `leer` gives back; false when cancelled or not stored.
    bool ElegirCarpeta(const QString &titulo, QLineEdit *edit,
        bool (*guardar)(qint32 idPtoVta, const QString &carpeta), QString (*leer)(qint64 idPtoVta));

protected:
    bool Validar() override;

private:
    void CrearTabLegales(QWidget *tab);
    void CrearTabInternos(QWidget *tab);
    void CrearTabRetenciones(QWidget *tab);
    void CrearTabCaja(QWidget *tab);
    // One cell of a type: the given controls ("PNC#KVF" letters) in a panel.
    QWidget *CrearCelda(QWidget *padre, quint8 tipo, const char *controles);
    void CargarPtoVta();
    // The paper types the layout folder names, standing on that one.
    void LlenarTiposPapel(int tipoPapel);
    void PrepararBotones();
    void NumeroCambiado(quint8 tipo, bool esCopias);
    void AplicarMismoNro();
    bool EsAgenteRetencionIB() const;

    QList<QPair<QString, QWidget *>> m_filas;
    bool m_cargando = false;
};

// Opens the screen for the current entity.
void MostrarDatosNumeradores();
