-- Actividades económicas de una entidad
DROP TABLE IF EXISTS `Entidades_Actividades`;
CREATE TABLE `Entidades_Actividades` (
  `Id_EntActividades` SMALLINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT(20) DEFAULT NULL,
  `CodActividad` INT UNSIGNED DEFAULT NULL,
  `DescActividad` VARCHAR(170) DEFAULT NULL,
  `Estado` TINYINT DEFAULT 20,
  PRIMARY KEY (`Id_EntActividades`),
  KEY `Inx2` (`Id_Entidad`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
