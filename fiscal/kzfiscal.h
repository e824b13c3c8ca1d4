#pragma once
// The fiscal-printer driver: the one object through which the program talks to the fiscal
// printer of a point of sale of class 2. It hides the Hasar models (8, 9, 13, 19, 32, 35, Hasar
// control), the Epson LX300 (100, automation object) and the Epson TMU220 (101, host control)
// behind one set of operations: set-up and release, the log "Fiscal.log", the error and status
// checks, the document steps of a fiscal voucher and the closings, reports and settings.
//
// One driver exists at most; the routines work on it. It is opened for one point of sale: asking
// for another closes it and opens that one's printer, so nothing is ever printed or numbered on
// another point of sale's printer.

#include "fiscal/controlesfiscales.h"
#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "vouchers/registroscomprobantes.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

enum class TImpresoraFiscal : quint8 { TIFHasar = 0, TIFEpson = 1 };

class TEdicionComprobante;

// The settings row of a point of sale (PuntosDeVentasDatosFiscales).
struct TDatosFiscalesPtoVta
{
    qint32 IdPtoVta = 0;
    QString Marca;
    int Modelo = 8;
    int Puerto = 3;
    int Baudios = 9600;
    int TiempoDeEspera = 0; // seconds; 0 or NULL: the control's own
    TImporte ImporteMaxComp;
    bool UsaHojasSueltas = false;
};

// The totals of one fiscal closing.
struct TRCierreFiscal
{
    qint32 NroCierre = 0;
    qint32 CantDFiscCancelados = 0;
    qint32 CantDNFH_Emitidos = 0;
    qint32 CantDNF_Emitidos = 0;
    qint32 CantDF_Emitidos = 0;
    qint32 UltimoDocFiscalBC = 0;
    qint32 UltimoDocFiscalA = 0;
    TImporte MontoVentaDocFisc;
    TImporte MontoIVADocFisc;
    TImporte MontoImpInternosDocFisc;
    TImporte MontoPercepcionesDocFisc;
    TImporte MontoIvaNoInscriptoDocFisc;
    qint32 UltimoNotaCreditoBC = 0;
    qint32 UltimoNotCreditoA = 0;
    TImporte MontoVentaNotadeCredito;
    TImporte MontoIVANotaCredito;
    TImporte MontoImpInternosNotaCredito;
    TImporte MontoPercepcionesNotaCredito;
    TImporte MontoIvaNoInscriptoNotaCredito;
    qint32 UltimoRemito = 0;
    qint32 CantidadNcCanceladas = 0;
    qint32 CantidadFdBCEmitidas = 0;
    qint32 CantidadFDAEmitidas = 0;
    qint32 CantidadNCBCEmitidas = 0;
    qint32 CantidadNCAemitidas = 0;
};

// The controller's registration data.
struct TRDatosInicFiscal
{
    QString NroCuit; // 20
    QString RazonSocial; // 80
    QString NroSerieImp; // 30
    TDateTime FechaInic = 0;
    QString NroPtoVta; // 4
    TDateTime FechaInicAct = 0;
    QString CodIBrutos; // 20
    QString CondIva; // 10
};

// Capacity of the fiscal memory in Z closings, and the closing from which the user is warned.
constexpr int MaxCierresZ = 3800;
constexpr int AvisoCierresZ = 3700;

bool EsModeloHasar(int modelo);

class TKzFisc : public QObject
{
    Q_OBJECT
public:
    TKzFisc();
    ~TKzFisc() override;

    THASAR *HasarOcx;
    TEpsonFPHostControl *EpsonFPHostControl1;
    std::unique_ptr<TEpsonPrinterFiscal> EpsonOcx; // model 100 only
    TDatosFiscalesPtoVta MyQPtsVtsDatosFiscales;
    bool ModoDebug = false;
    TImpresoraFiscal ImpFiscal = TImpresoraFiscal::TIFHasar;
    qint32 ImpModelo = 0;
    quint8 PuertoCom = 0;
    qint32 IdPtoVta = 0; // the point of sale the device was opened for

    bool EsHasar() const { return EsModeloHasar(ImpModelo); }

    bool CargarDatosFiscales(qint32 idPtoVta);
    bool HuboError(bool emiteMsj);
    static void DecodificarRespuestaHasar(
        const QString &estadoImp, const QString &estadoFiscal, QString &msj);
    void DebugRespuesta(bool detallada);
    // After a command: its detailed answer, then the fiscal log's line under the tag.
    void RespuestaAlLog(const QString &etiqueta);
    bool DocumentoFiscalAbierto(bool emiteMsj);
    bool DocumentoFiscalNoHomoAbierto(bool emiteMsj);
    // Commands complete before they return; bounded, never processes events.
    void FPEpsonDelay();

    // ---- Document steps of a voucher (read the invoicing screen's draft) ----
    bool AbrirDocumentoFiscal(quint8 condIvaEmisor);
    bool AbrirDocumentoNoFiscalHomologado(quint8 condIvaEmisor);
    bool VentaItems();
    bool CerrarDocumentoFiscal();
    bool CerrarDocumentoNoFiscalHomologado();
    bool CancelarComprobanteFiscal();

    // ---- Closings, reports, data and settings of the controller ----
    bool RealizaCierreFiscal(quint8 tipoCierreFiscal, TRComprobante &c, TRCierreFiscal &rCierre);
    bool GetTotalCierresZPorNumero(int nroCierreZ);
    bool GetTotalesCierresZporNumeros(int nroZDesde, int nroZHasta);
    bool GetTotalesCierresZporFechas(TDateTime fDesde, TDateTime fHasta);
    bool GetCapacidadRestanteImpFiscal(int &cantZRealizados, int &cantZRestantes);
    bool GetDatosInicializacion(TRDatosInicFiscal &datos);
    bool GetFechaHoraFiscal(TDateTime &fechaHora);
    bool SetFechaHoraFiscal(TDateTime fechaHora);
    bool VerificarFecha();
    bool GetVersionOCX(QString &verOcx);
    bool SetREImpresionXCancelacion(QChar param);
    bool SetLimiteConsFinal(const TImporte &limite);
    // The command's letters of the voucher types of this model.
    QString CodigoAperturaHasar(int tipo) const;

    // Opens the device of the loaded settings (InicializarImpFiscal's set-up).
    bool abrirDispositivo();

private:
    bool epsonComando(const QList<QString> &campos);
};

// The driver; null while there is none.
TKzFisc *KzFisc();

bool InicializarImpFiscal(qint32 idPtoVta);
void FinalizarImpFiscal();
// The model number of the point of sale's printer; 0 (after the error box) when it cannot start.
quint8 InicializarImpFiscalModelo(qint32 idPtoVta);

// "Fiscal.log" in the program's log folder.
QString ArchivoLogFiscal();
void CrearLogFiscal();
void LogFiscal(const QString &texto, TDateTime fechaHora = 0);
void LogFiscalEnvio(const QString &texto, TDateTime fechaHora = 0);
void LogFiscalRespuesta(const QString &texto, TDateTime fechaHora = 0);
void MostrarEstadoControlador();
// The name of a Hasar controller state; empty outside the table.
QString NombreEstadoControlador(int estado);
QChar CondIvaImpFiscal(quint8 condIva, quint8 modelo, QChar defecto);

// ---- Voucher printing from the draft of the edit being stored ----
// The steps below read the draft of the edit these two are handed.
bool ValidarComprobanteFiscal(TEdicionComprobante &ed);
bool ImprimirComprobanteFiscal(TEdicionComprobante &ed);
bool InicCompFisc();
bool SetDatosCliente();
TImporte GetImporteMaxComp(qint32 idPtoVta);
bool GetUsaHojasSueltas(qint32 idPtoVta);
bool ImprimirDescRecGeneral(const QString &porcentaje, const TImporte &tasa, const TImporte &monto);
bool ImprimirPercepciones();
bool ImprimirSubTotal();
bool ImprimirPagoFiscal();

// The reference voucher of a credit note: the voucher picker of those types for that company
// (0: any); false when nothing was picked. Tests replace it (empty: the voucher list).
using TSelectorReferenciaFiscal
    = std::function<bool(const QList<quint8> &tipos, qint32 idEmpresa, TRComprobante &comp)>;
TSelectorReferenciaFiscal FijarSelectorReferenciaFiscal(TSelectorReferenciaFiscal selector);

// ---- The state window ----
void MostrarImpFiscEstado(qint32 idPtoVta);

void RegistrarServiciosFiscal();

// The printer's number of the edit's draft when it was printed and not yet stored (a second
// ImprimirComprobanteFiscal then prints nothing); empty otherwise.
QString NumeroComprobanteFiscalImpreso(const TEdicionComprobante &ed);
// The save stored it (or the draft was abandoned).
void OlvidarComprobanteFiscalImpreso();
