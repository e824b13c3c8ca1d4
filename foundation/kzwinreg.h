#pragma once
// The workstation's settings in the user's settings store (the registry of the old system): the
// product's root key with the default server and port, the last profile and user, and the
// printer slots.

#include "platform/settingsstore.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

// Root keys of the registry, each a key-path prefix of the one per-user store (same order as
// platform::RegistryRoot).
enum class TRaizRegistro { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig };

// The store path of `clave` under `raiz` (see platform::registryPath).
QString RutaRegistro(TRaizRegistro raiz, const QString &clave);

// Kinds of SetRegistryData: 0 keeps the kind the value has, 1 text, 2 expandable text,
// 3 32-bit integer, 4 binary.
constexpr int RegTipoExistente = 0;
constexpr int RegTipoTexto = 1;
constexpr int RegTipoTextoExpandible = 2;
constexpr int RegTipoEntero = 3;
constexpr int RegTipoBinario = 4;

class TKZWinReg
{
public:
    // Opens the root key (creating it) and writes the printer slots PrnIndex1..9 = 0 that are
    // missing.
    explicit TKZWinReg(platform::SettingsStore &store = platform::SettingsStore::user());

    QString LocalRegKeyStr; // "Software\Brindlecast\Corvanta\"

    // Text and expandable text give a QString, integers a quint32, binary a QByteArray. Throw
    // EKzError with the system's message when the key or the value cannot be read.
    QVariant GetRegistryData(TRaizRegistro raiz, const QString &clave, const QString &valor);
    // Binary data is taken from a QByteArray as is, from a text as its Windows-1252 bytes.
    void SetRegistryData(TRaizRegistro raiz, const QString &clave, const QVariant &dato, int tipo,
        const QString &valor);

    QString WRegGetDefServer();
    void WRegSetDefServer(const QString &servidor);
    QString WRegGetDefPort();
    void WRegSetDefPort(int puerto);
    void WRegSetLstConection(const QString &perfil);
    QString WRegGetLstConection();
    void WRegSetLstUsuario(const QString &usuario);
    QString WRegGetLstUsuario();
    // True when a server and a port are set; otherwise asks for them (see
    // FijarPedirServidorPuerto) and ends the program when the user gives up.
    bool VerificaDefServerPort();
    void WRegSetAutoEnInicioWin(bool poner);
    quint8 WRegGetPrinterIndex(quint8 slot);
    void WRegSetPrinterIndex(quint8 slot, quint8 indice);
    quint8 WRegGetPrinterCopies(quint8 slot);
    void WRegSetPrinterCopies(quint8 slot, quint8 copias);

    platform::SettingsStore &store() const { return m_store; }

private:
    bool abrirRaiz();
    QString rootPath() const;
    QString leerTexto(const QString &nombre, bool *existe = nullptr);
    void escribirTexto(const QString &nombre, const QString &texto);
    void escribirEntero(const QString &nombre, quint32 n);
    quint8 leerByteSlot(const char *prefijo, quint8 slot, quint8 faltante);
    bool leerCifrado(const QString &nombre, QString &texto);

    platform::SettingsStore &m_store;
};

// The one settings object, created by the start procedure.
extern std::unique_ptr<TKZWinReg> KZWinReg;

// The server-and-port dialog, registered by the session's forms. Without one the answer is
// "cancelled".
std::function<bool()> FijarPedirServidorPuerto(
    std::function<bool()> pedir); // returns the one before
