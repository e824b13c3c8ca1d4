#pragma once
// The three printer controls the fiscal driver talks through: the Hasar control, the Epson host
// control (model TMU220) and the Epson automation object (model LX300, members by dispatch
// identifier). Each sends one framed command at a time over its serial link (enlacefiscal.h) and
// keeps the last answer: printer status word, fiscal status word, then the answer fields.
//
// Every wait is bounded by the control's time limit and blocks without processing events, so no
// user action runs while a printer is being waited for. A device that cannot be reached, stays
// silent or answers garbage leaves HuboErrorComunicacion set with its reason.
//
// Status bits of ours. Printer: 0x0002 out of paper, 0x0004 printer failure, 0x0008 off line.
// Fiscal: 0x0001, 0x0002 memory failures, 0x0008 unknown command, 0x0010 invalid field,
// 0x0020 command invalid in the fiscal state, 0x0040 totals overflow, 0x0080 fiscal memory full.

#include "fiscal/enlacefiscal.h"
#include "foundation/importe.h"
#include "foundation/kzfechas.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

constexpr quint16 EstImpSinPapel = 0x0002;
constexpr quint16 EstImpFalla = 0x0004;
constexpr quint16 EstImpFueraDeLinea = 0x0008;
constexpr quint16 EstFiscErrores = 0x0001 | 0x0002 | 0x0008 | 0x0010 | 0x0020 | 0x0040 | 0x0080;

// Shared by the three: the link, the time limit and the last answer.
class TControlFiscal
{
public:
    virtual ~TControlFiscal();

    // Milliseconds each command may wait for its answer.
    int MsEspera = 10000;

    // Field 0 whole (fields joined by code 28), 1 printer status, 2 fiscal status, then the
    // answer fields; empty past the end.
    QString Respuesta(int campo) const;
    quint16 EstadoImpresora() const { return m_estImp; }
    quint16 EstadoFiscal() const { return m_estFisc; }
    bool HuboErrorComunicacion() const { return !m_errorCom.isEmpty(); }
    QString ErrorComunicacion() const { return m_errorCom; }
    // The command failed: not delivered, or the device reported an error.
    bool FalloUltimoComando() const;
    // A device's own framing; applies from the next opening of the port.
    void FijarCodec(std::unique_ptr<TCodecFiscal> codec);

protected:
    explicit TControlFiscal(std::unique_ptr<TCodecFiscal> codec);
    bool AbrirPuerto(int puerto, int baudios);
    void CerrarPuerto();
    bool PuertoAbierto() const;
    void PurgarPuerto();
    // Sends the command; false when it failed (see FalloUltimoComando).
    bool Comando(const QStringList &campos);
    // A query that leaves the last answer and its flags as they were.
    bool Consulta(const QStringList &campos, QStringList &respuesta);

private:
    std::shared_ptr<TCodecFiscal> m_codec;
    std::unique_ptr<TEnlaceFiscal> m_enlace;
    QStringList m_respuesta; // printer status, fiscal status, fields 3...
    quint16 m_estImp = 0;
    quint16 m_estFisc = 0;
    QString m_errorCom;
};

// The controller configuration the Hasar control reads and writes as a block.
struct TConfiguracionHasar
{
    TImporte LimiteConsFinal;
    TImporte LimiteTiqueFactura;
    TImporte PorcentajeIVANoIns;
    int NumeroCopias = 0;
    bool ImpresionCambio = false;
    bool ImpresionLeyendasOpcionales = false;
    int CortePapel = 0;
};

class THASAR : public TControlFiscal
{
public:
    THASAR();

    // Written before Comenzar.
    int Puerto = 1;
    int Baudios = 9600;
    // Seconds; 0 keeps the control's own limit.
    void SetTiempoDeEspera(int segundos);
    int Modelo = 8;
    bool PrecioBase = false;

    bool HuboErrorFiscal() const;
    bool HuboErrorMecanico() const;
    bool HuboFaltaPapel() const;
    // Asks the controller; 255 (S_NONE) when it does not answer.
    int EstadoControlador();
    // 0 when the controller does not answer.
    TDateTime FechaHoraFiscal();
    void SetFechaHoraFiscal(TDateTime fechaHora);
    QString Version() const;
    QString Encabezado(int linea);
    void SetEncabezado(int linea, const QString &texto);
    void SetDocumentoDeReferencia(int linea, const QString &texto);

    void Comenzar();
    void Finalizar();
    // A raw command: its fields separated by code 28.
    void Enviar(const QString &comando);
    void AbrirComprobanteFiscal(QChar tipo);
    void CerrarComprobanteFiscal();
    void ImprimirItem(const QString &descripcion, const TImporte &cantidad, const TImporte &monto,
        const TImporte &iva, const TImporte &impuestosInternos);
    void ImprimirItemEnRemito(const QString &descripcion, const TImporte &cantidad);
    void ImprimirPago(const QString &descripcion, const TImporte &monto);
    void DescuentoGeneral(const QString &descripcion, const TImporte &monto, bool enNegativo);
    void EspecificarPercepcionGlobal(const QString &nombre, const TImporte &monto);
    void Subtotal(bool imprime);
    void DatosCliente(const QString &nombre, const QString &nroDocumento, QChar tipoDocumento,
        QChar responsabilidadIVA, const QString &direccion);
    void AbrirDNFH(QChar tipo);
    void CerrarDNFH();
    void TratarDeCancelarTodo();
    void ObtenerCAIUltimoDocumentoA();
    void ReporteX();
    void ReporteZ();
    void ReporteZIndividualPorNumero(int numero);
    void ReporteZPorNumeros(int desde, int hasta, bool reporteGlobal);
    void ReporteZPorFechas(TDateTime desde, TDateTime hasta, bool reporteGlobal);
    void CapacidadRestante();
    void PedidoDeStatus();
    void ConfigurarControlador(int parametro, const QString &valor);
    bool ObtenerConfiguracion(TConfiguracionHasar &config);
    void ConfigurarControladorPorBloque(const TConfiguracionHasar &config);
};

class TEpsonFPHostControl : public TControlFiscal
{
public:
    TEpsonFPHostControl();

    int CommPort = 6; // 0 = COM1
    int BaudRate = 9600;
    // 2 while a command is under way; commands here complete before returning.
    int State() const { return m_state; }
    void OpenPort();
    void ClosePort();
    void Purge();
    void AddDataField(const QString &campo);
    bool SendCommand();
    // Answer field n after the two status words (1 = the first).
    QString GetExtraField(int n) const;

private:
    QStringList m_campos;
    int m_state = 0;
};

// Dispatch identifiers of the Epson automation object.
namespace EpsonDisp {
constexpr qint32 AbrirComprobante = 0x60030031;
constexpr qint32 Item = 0x60030032;
constexpr qint32 Subtotal = 0x60030034;
constexpr qint32 Pago = 0x60030036;
constexpr qint32 CerrarComprobante = 0x60030037;
constexpr qint32 Cierre = 0x60030016;
constexpr qint32 FechaHora = 0x6003001A;
constexpr qint32 Estado = 0x6003001B;
constexpr qint32 AuditoriaZ = 0x6003001D;
constexpr qint32 PropPuerto = 0x68030015;
constexpr qint32 PropBaudios = 0x68030014;
constexpr qint32 PropEstadoImpresora = 0x68030012;
constexpr qint32 PropEstadoFiscal = 0x68030013;
// Answer field n (3 to 19).
constexpr qint32 PropCampo(int n)
{
    return 0x68030014 - n;
}
} // namespace EpsonDisp

// The automation object: members and properties by dispatch identifier.
class TEpsonPrinterFiscal : public TControlFiscal
{
public:
    TEpsonPrinterFiscal();
    // True on success; the arguments are the member's texts, in order.
    bool Invocar(qint32 dispId, const QStringList &argumentos);
    QString Propiedad(qint32 dispId) const;
    void FijarPropiedad(qint32 dispId, const QString &valor);

private:
    int m_puerto = 1;
    int m_baudios = 9600;
};
