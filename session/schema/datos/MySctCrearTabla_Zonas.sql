-- Zonas de empresas, por entidad
DROP TABLE IF EXISTS `Zonas`;
CREATE TABLE `Zonas` (
  `Id_Zona` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `FechaAlta` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP,
  `Codigo` CHAR(10) DEFAULT NULL,
  `Descripcion` VARCHAR(40) DEFAULT NULL,
  `Estado` BIGINT DEFAULT 20,
  PRIMARY KEY (`Id_Zona`),
  KEY `Inx2` (`Id_Entidad`, `Estado`),
  KEY `Inx3` (`Codigo`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
