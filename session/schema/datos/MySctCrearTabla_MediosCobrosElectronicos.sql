-- Medios de cobro electrónicos: entidades externas, medios configurados y lotes
DROP TABLE IF EXISTS `MediosCobrosElectronicosEntidades`;
DROP TABLE IF EXISTS `MediosCobrosElectronicos`;
DROP TABLE IF EXISTS `MediosCobrosElectronicosLotes`;
DROP TABLE IF EXISTS `MediosCobrosElectLotesComprobantes`;
CREATE TABLE `MediosCobrosElectronicosEntidades` (
  `Id_McElectEntidad` SMALLINT NOT NULL AUTO_INCREMENT,
  `EntidadMPE` VARCHAR(60) DEFAULT NULL,
  `CuitEntidad` VARCHAR(20) DEFAULT NULL,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_McElectEntidad`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

INSERT INTO `MediosCobrosElectronicosEntidades` (`Id_McElectEntidad`, `EntidadMPE`) VALUES
  (1, 'PagoMisCuentas'),
  (2, 'PayPal'),
  (3, 'MercadoPago'),
  (4, 'Rapipago'),
  (5, 'PagoFacil'),
  (6, 'Credicoop');

-- La contraseña FTP se guarda protegida, más larga que la clave en claro.
CREATE TABLE `MediosCobrosElectronicos` (
  `Id_McElectronico` INT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `FechaHoraAlta` DATETIME DEFAULT NULL,
  `Id_McElectEntidad` SMALLINT DEFAULT NULL,
  `Descripcion` VARCHAR(80) DEFAULT NULL,
  `IdAsignado` VARCHAR(20) DEFAULT NULL,
  `Id_Banco` BIGINT DEFAULT NULL,
  `Metodo` TINYINT DEFAULT NULL,
  `ProxNroLote` INT DEFAULT 1,
  `FrmCupon` VARCHAR(20) DEFAULT NULL,
  `PathPdfsOUT` VARCHAR(120) DEFAULT NULL,
  `Observacion` LONGTEXT,
  `FTPServer` VARCHAR(80) DEFAULT NULL,
  `FTPPort` SMALLINT DEFAULT 21,
  `FTPUser` VARCHAR(40) DEFAULT NULL,
  `FTPPsw` VARCHAR(255) DEFAULT NULL,
  `FTPPathEnvio` VARCHAR(80) DEFAULT NULL,
  `FTPPathRespuesta` VARCHAR(80) DEFAULT NULL,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT DEFAULT 20,
  PRIMARY KEY (`Id_McElectronico`),
  KEY `Inx2` (`Id_Entidad`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE `MediosCobrosElectronicosLotes` (
  `Id_McElectronicoLote` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `FechaHoraAlta` DATETIME DEFAULT NULL,
  `Id_McElectEntidad` SMALLINT DEFAULT NULL,
  `Id_McElectronico` INT DEFAULT NULL,
  `NroLote` INT DEFAULT 1,
  `Descripcion` VARCHAR(80) DEFAULT NULL,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Id_Usuario` SMALLINT DEFAULT NULL,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_McElectronicoLote`),
  KEY `Inx2` (`Estado`, `Id_McElectEntidad`),
  KEY `Inx3` (`Id_Entidad`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE `MediosCobrosElectLotesComprobantes` (
  `Id_MpElectLoteComp` INT NOT NULL AUTO_INCREMENT,
  `Id_McElectronico` SMALLINT DEFAULT NULL,
  `Id_McElectronicoLote` BIGINT DEFAULT NULL,
  `Id_Comprobante` BIGINT DEFAULT NULL,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_MpElectLoteComp`),
  KEY `Inx2` (`Estado`, `Id_McElectronicoLote`, `Id_Comprobante`),
  KEY `Inx3` (`Id_Comprobante`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

-- Disparadores y rutinas de estas tablas
-- #incluir routines/MediosCobrosElectronicos.sql
