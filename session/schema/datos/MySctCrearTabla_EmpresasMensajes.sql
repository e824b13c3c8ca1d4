-- Mensajes de texto y de voz de una empresa
DROP TABLE IF EXISTS `Empresas_Mensajes`;
DROP TABLE IF EXISTS `Empresas_MensajesAudio`;
CREATE TABLE `Empresas_Mensajes` (
  `Id_Empresa_Mensaje` INT NOT NULL AUTO_INCREMENT,
  `Id_Empresa` BIGINT DEFAULT NULL,
  `CodEmpresa` CHAR(10) DEFAULT NULL,
  `FechaAlta` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP,
  `Mensaje` TEXT,
  `Activo` BOOLEAN DEFAULT TRUE,
  `Usuario` CHAR(10) DEFAULT NULL,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT DEFAULT 20,
  PRIMARY KEY (`Id_Empresa_Mensaje`),
  KEY `Inx2` (`Id_Empresa`, `Estado`),
  KEY `Inx3` (`Id_Empresa`, `Estado`, `Activo`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE `Empresas_MensajesAudio` (
  `Id_Empresa_Mensaje` INT NOT NULL AUTO_INCREMENT,
  `Id_Empresa` BIGINT DEFAULT NULL,
  `CodEmpresa` VARCHAR(10) DEFAULT NULL,
  `FechaAlta` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP,
  `MsjeAudio` MEDIUMBLOB,
  `Descripcion` VARCHAR(40) DEFAULT NULL,
  `Activo` BOOLEAN DEFAULT TRUE,
  `Usuario` VARCHAR(10) DEFAULT NULL,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT DEFAULT 20,
  PRIMARY KEY (`Id_Empresa_Mensaje`),
  KEY `Inx2` (`Id_Empresa`, `Estado`),
  KEY `Inx3` (`Id_Empresa`, `Estado`, `Activo`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
