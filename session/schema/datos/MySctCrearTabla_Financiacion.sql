-- Parámetros de cada financiación, su relación con los comprobantes e intereses registrados
DROP TABLE IF EXISTS `FinanciacionParam`;
DROP TABLE IF EXISTS `FinanciacionParamComprobantes`;
DROP TABLE IF EXISTS `ComprobantesFinanciacionParam`;
DROP TABLE IF EXISTS `ComprobantesIntereses`;
CREATE TABLE `FinanciacionParam` (
  `Id_FinanciacionParam` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_CompFinanciacion` BIGINT DEFAULT NULL,
  `Id_Empresa` BIGINT DEFAULT NULL,
  `Fecha` DATE DEFAULT NULL,
  `Cancela` BOOLEAN DEFAULT FALSE,
  `FechaCancela` DATE DEFAULT NULL,
  `Metodo` VARCHAR(20) DEFAULT 'Sobre Capital',
  `Aplicacion` VARCHAR(20) DEFAULT 'Diaria',
  `PorcInteres` DECIMAL(20,9) DEFAULT 1,
  `Divisa` CHAR(1) DEFAULT 'P',
  `CotizacionDivisa` DECIMAL(20,9) DEFAULT NULL,
  `CalculaPorVenc` BOOLEAN DEFAULT FALSE,
  `DiaVencimiento` TINYINT DEFAULT 5,
  `CalculaLunes` BOOLEAN DEFAULT TRUE,
  `CalculaMartes` BOOLEAN DEFAULT TRUE,
  `CalculaMiercoles` BOOLEAN DEFAULT TRUE,
  `CalculaJueves` BOOLEAN DEFAULT TRUE,
  `CalculaViernes` BOOLEAN DEFAULT TRUE,
  `CalculaSabado` BOOLEAN DEFAULT FALSE,
  `CalculaDomingo` BOOLEAN DEFAULT FALSE,
  `Importe` DECIMAL(20,9) DEFAULT NULL,
  `Observacion` LONGTEXT,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT DEFAULT 20,
  PRIMARY KEY (`Id_FinanciacionParam`),
  KEY `Inx2` (`Id_CompFinanciacion`, `Estado`),
  KEY `Inx3` (`Id_Empresa`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE `FinanciacionParamComprobantes` (
  `Id_FPComp` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Comp` BIGINT DEFAULT NULL,
  `Id_FinanciacionParam` BIGINT DEFAULT NULL,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT DEFAULT 20,
  PRIMARY KEY (`Id_FPComp`),
  KEY `Inx2` (`Id_Comp`, `Id_FinanciacionParam`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE `ComprobantesFinanciacionParam` (
  `Id_FPComp` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Comp` BIGINT DEFAULT NULL,
  `Id_FinanciacionParam` BIGINT DEFAULT NULL,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT DEFAULT 20,
  PRIMARY KEY (`Id_FPComp`),
  KEY `Inx2` (`Id_Comp`, `Id_FinanciacionParam`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE `ComprobantesIntereses` (
  `Id_RInteres` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `Id_Sucursal` TINYINT DEFAULT NULL,
  `Id_PtoVta` SMALLINT DEFAULT NULL,
  `Id_CompOwner` BIGINT DEFAULT NULL,
  `TipoCompOwner` TINYINT UNSIGNED DEFAULT NULL,
  `Id_FinanciacionParam` BIGINT DEFAULT NULL,
  `Id_CompInteres` BIGINT DEFAULT NULL,
  `Id_Empresa` BIGINT DEFAULT NULL,
  `Fecha` DATE DEFAULT NULL,
  `Concepto` VARCHAR(80) DEFAULT NULL,
  `ImpBase` DECIMAL(20,9) DEFAULT NULL,
  `Porc` DECIMAL(20,9) DEFAULT NULL,
  `Total` DECIMAL(20,9) DEFAULT NULL,
  `FechaUpd` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT DEFAULT 20,
  PRIMARY KEY (`Id_RInteres`),
  KEY `Inx2` (`Id_CompOwner`, `Fecha`, `Estado`),
  KEY `Inx3` (`Id_CompInteres`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
