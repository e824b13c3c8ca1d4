-- Condiciones de financiación por defecto de cada entidad
DROP TABLE IF EXISTS `DatosFinanciacion`;
CREATE TABLE `DatosFinanciacion` (
  `Id_DatoFinanciacion` SMALLINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `Metodo` VARCHAR(20) DEFAULT 'Sobre Capital',
  `Aplicacion` VARCHAR(20) DEFAULT 'Diaria',
  `PorcInteresGral` DECIMAL(20,9) DEFAULT 1,
  `DivisaGral` CHAR(1) DEFAULT 'P',
  `CalculaPorVenc` BOOLEAN DEFAULT FALSE,
  `DiaVencimiento` TINYINT DEFAULT 5,
  `CalculaLunes` BOOLEAN DEFAULT TRUE,
  `CalculaMartes` BOOLEAN DEFAULT TRUE,
  `CalculaMiercoles` BOOLEAN DEFAULT TRUE,
  `CalculaJueves` BOOLEAN DEFAULT TRUE,
  `CalculaViernes` BOOLEAN DEFAULT TRUE,
  `CalculaSabado` BOOLEAN DEFAULT FALSE,
  `CalculaDomingo` BOOLEAN DEFAULT FALSE,
  `CalculaAutoInicSistema` BOOLEAN DEFAULT TRUE,
  `FechaUltCalcIntereses` DATE DEFAULT NULL,
  `CompsINAplicaInteres` VARCHAR(255) DEFAULT NULL,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT DEFAULT 20,
  PRIMARY KEY (`Id_DatoFinanciacion`),
  KEY `Inx2` (`Id_Entidad`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
